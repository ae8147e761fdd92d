"""The range's fixed facts: where the player's eye is, how far the touch aiming turns, the
margins the level checks keep, and the rules of every level."""

import os
import re
import sys


EYE = (0.0, 1.6, 0.0)          # the player's camera in the world
YAW_LIMIT = 70.0               # the touch aiming's limits, degrees
LOOK_UP_LIMIT = 26.0
LOOK_DOWN_LIMIT = 20.0
VIEW_MARGIN = 3.0              # bottles stay this far inside the limits
PERSON_MARGIN = 0.22           # a clear shot passes a person's capsule at least this far off
MIN_BOTTLE_ANGLE = 1.0         # degrees: the narrowest a bottle's glass may look (12 px at 1280x720)
BULLET_REACH = 80.0            # metres a player's bullet that breaks a bottle may fly on

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src"))
RULES_HEADER = os.path.join(SOURCE, "progress", "LevelRules.h")


class RulesError(Exception):
    pass


def read_level_rules(rules_path=RULES_HEADER):
    """The three rules of every level (time limit, bottles needed, bullets) as the game compiles
    them: the rows of kLevelRules, one `{time, bottles, bullets}, // level N` a line; the game
    counts its levels by these rows. Returns {level: (time, bottles, bullets)}."""
    with open(rules_path, encoding="utf-8") as f:
        text = f.read()
    table = re.search(r"\bkLevelRules\[\]\s*=\s*\{(.*?)\n\};", text, re.S)
    if not table:
        raise RulesError("%s: no kLevelRules[] = { ... }; table" % rules_path)
    rules = {}
    row = re.compile(r"^\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\},\s*//\s*level\s+(\d+)$")
    for line in table.group(1).split("\n"):
        line = line.strip()
        if not line:
            continue
        m = row.match(line)
        if not m:
            raise RulesError("%s: a kLevelRules row must read {time, bottles, bullets}, // level N: %r"
                             % (rules_path, line))
        level = int(m.group(4))
        if level != len(rules) + 1:
            raise RulesError("%s: the row marked level %d is row %d" % (rules_path, level, len(rules) + 1))
        rules[level] = tuple(int(m.group(i)) for i in (1, 2, 3))
    if not rules:
        raise RulesError("%s: kLevelRules has no rows" % rules_path)
    return rules


# The three rules of every level, read from the game's own table.
try:
    RULES = read_level_rules()
except (RulesError, OSError) as problem:
    sys.exit("make_scenes: %s" % problem)
