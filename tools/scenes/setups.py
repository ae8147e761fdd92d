"""Every level's set-up as the game compiles it (src/level/LevelSetUps.h), and the check that the
gameplay scene holds what the set-ups reach."""

import os
import re

from .rules import SOURCE, RulesError

SETUPS_HEADER = os.path.join(SOURCE, "level", "LevelSetUps.h")

_ROW = re.compile(
    r'^\{\s*"([^"]*)"\s*,'                                   # the label path
    r'\s*(?:Difficulty\{([^}]*)\}|std::nullopt)\s*,'          # difficulty or none
    r'\s*Sky::(Kept|AfterCount|BeforeCount)\s*,'             # when the sunny sky goes on
    r'\s*(?:Fog\{([^}]*)\}|std::nullopt)\s*,'                 # fog or none
    r'\s*Diagnostic::(None|BottleCount)\s*\},\s*//\s*level\s+(\d+)$')


def _numbers(text, kind, count, path, level):
    values = [v.strip().rstrip("f") for v in text.split(",")]
    try:
        numbers = [kind(v) for v in values]
    except ValueError:
        numbers = []
    if len(numbers) != count:
        raise RulesError("%s: level %d's row needs %d numbers in {%s}" % (path, level, count, text))
    return tuple(numbers)


def read_level_setups(path=SETUPS_HEADER):
    """The rows of kLevelSetUps, one a line, as {level: dict(label, difficulty, sky, fog,
    diagnostic)}; difficulty and fog are None where the row keeps them."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    table = re.search(r"\bkLevelSetUps\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not table:
        raise RulesError("%s: no kLevelSetUps[] = { ... }; table" % path)
    setups = {}
    for line in table.group(1).split("\n"):
        line = line.strip()
        if not line:
            continue
        m = _ROW.match(line)
        if not m:
            raise RulesError('%s: a kLevelSetUps row must read {"path", difficulty, Sky::..., fog, '
                             'Diagnostic::...}, // level N: %r' % (path, line))
        level = int(m.group(6))
        if level != len(setups) + 1:
            raise RulesError("%s: the row marked level %d is row %d" % (path, level, len(setups) + 1))
        setups[level] = {
            "label": m.group(1),
            "difficulty": _numbers(m.group(2), float, 4, path, level) if m.group(2) else None,
            "sky": m.group(3),
            "fog": _numbers(m.group(4), int, 4, path, level) if m.group(4) else None,
            "diagnostic": m.group(5),
        }
    return setups


def find_path(scene, path):
    """The object of `scene` (a scene file's tree) at a set-up's label path, or None."""
    steps = path.split("/")
    at = next((o for o in scene["objects"] if o.get("name") == steps[0]), None)
    for step in steps[1:]:
        if at is None:
            return None
        children = at.get("children", [])
        if step.startswith("[") and step.endswith("]") and step[1:-1].isdigit():
            index = int(step[1:-1])
            at = children[index] if index < len(children) else None
        else:
            at = next((c for c in children if c.get("name") == step), None)
    return at


def check_setups(setups, scene, levels):
    """Problems of the set-ups against the gameplay scene: a row for every level laid out, and
    a Text at every label path."""
    problems = []
    if len(setups) != levels:
        problems.append("LevelSetUps.h sets up %d levels; levels.py lays out %d" % (len(setups), levels))
    for level, row in sorted(setups.items()):
        label = find_path(scene, row["label"])
        if label is None:
            problems.append("level %d's set-up shows the bottle count at %s, which the gameplay scene lacks"
                            % (level, row["label"]))
        elif not any(c.get("type") == "Text" for c in label.get("components", [])):
            problems.append("level %d's set-up shows the bottle count at %s, which has no Text"
                            % (level, row["label"]))
    return problems
