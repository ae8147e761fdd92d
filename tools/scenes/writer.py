"""JSON output: every generated file passes through one Output, so that --check writes nothing
and the files stay byte for byte the same from run to run."""

import json
import os


HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


# ---------------------------------------------------------------------------------------------
# JSON output: objects and long arrays over several lines, short ones on one line, numbers
# rounded so that the files stay readable and stable.


def num(x):
    if isinstance(x, bool) or not isinstance(x, float):
        return x
    v = round(x, 4)
    if v == 0:
        v = 0.0
    return int(v) if v == int(v) and abs(v) < 1e9 else v


def clean(value):
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [clean(v) for v in value]
    return num(value)


def dumps(value, indent=0, width=100):
    one = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    pad = "  " * indent
    if len(one) + len(pad) <= width or not isinstance(value, (dict, list)) or not value:
        return one
    inner = "  " * (indent + 1)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 1, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(v, indent + 1, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


class Output:
    """Collects the files to write, so that --check writes nothing and every file is written
    from one place."""

    def __init__(self):
        self.files = {}

    def put(self, relative, value):
        self.files[relative] = dumps(clean(value)) + "\n"

    def write(self, root):
        for relative, text in sorted(self.files.items()):
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)


OUT = Output()


# ---------------------------------------------------------------------------------------------
# Scene roots that other modules contribute. A module adds objects to a scene with one call when
# it is imported (and one line naming it in build.ADDONS):
#
#     register_roots("Mainmenu", promo_roots)
#
# promo_roots() takes nothing and returns one object entry or a list of them. It runs while the
# scene is built, so the materials and clips it makes are written with everything else; its
# objects come after the scene's own, in the order the functions were registered.

SCENES = ("GamePlay", "Mainmenu")
_ROOTS = {}


def register_roots(scene, fn):
    if scene not in SCENES:
        raise ValueError("no scene named %r (the scenes are %s)" % (scene, ", ".join(SCENES)))
    _ROOTS.setdefault(scene, []).append(fn)


# A module may also add to a root that another module made:
#
#     amend_root("Mainmenu", "CanvMoreApps", add_promo)
#
# add_promo(entry) changes that root's entry in place (components, children) once every root of
# the scene is made, in the order the functions were registered.

_AMENDS = {}


def amend_root(scene, name, fn):
    if scene not in SCENES:
        raise ValueError("no scene named %r (the scenes are %s)" % (scene, ", ".join(SCENES)))
    _AMENDS.setdefault(scene, []).append((name, fn))


def roots(scene):
    objects = []
    for fn in _ROOTS.get(scene, ()):
        made = fn()
        objects.extend(made if isinstance(made, list) else [made])
    for name, fn in _AMENDS.get(scene, ()):
        entry = next((o for o in objects if o.get("name") == name), None)
        if entry is None:
            raise ValueError("no root %r in the scene %r to add to" % (name, scene))
        fn(entry)
    return objects
