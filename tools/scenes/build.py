"""Builds every file, checks the levels and prints the table."""

import argparse
import importlib
import sys

from .levels import LEVELS
from .people import ANIMS, people_animations
from .rules import RULES
from .scenery import scenery
from .screens import gameplay, mainmenu
from .setups import check_setups, read_level_setups
from .writer import ASSETS, OUT


# Modules in this package that add objects to a scene through writer.register_roots, one name a
# line; each is imported before the scenes are built.
ADDONS = (
    "ads",
    "clicks",
    "menus",
    "promo",
)


def build():
    for name in ADDONS:
        importlib.import_module("." + name, __package__)
    ANIMS.update(people_animations())
    shared, shared_blockers = scenery()
    levels = [make() for make in LEVELS]
    failures = []
    if len(LEVELS) != len(RULES):
        failures.append("levels.py lays out %d levels; the game has rules for %d" % (len(LEVELS), len(RULES)))
    for lv in levels:
        for problem in lv.check(shared_blockers):
            failures.append("level %d (%s): %s" % (lv.n, lv.title, problem))
    scene = gameplay(levels, shared)
    failures += check_setups(read_level_setups(), scene, len(LEVELS))
    OUT.put("scenes/gameplay.scene.json", scene)
    OUT.put("scenes/mainmenu.scene.json", mainmenu())
    return levels, failures


def print_table(levels):
    print("%-3s %-16s %-11s %-15s %-30s %s" % ("lv", "title", "distance", "bottles c/p/n", "people", "props"))
    for lv in levels:
        s = lv.summary()
        people = "%d" % s["people"] + (" (%d gun, %2.0f%%, lands %4.1f s)" % (
            s["gunmen"], 100 * s["threat"], s["arrival"]) if s["gunmen"] else "")
        print("%-3d %-16s %4.1f-%4.1f m  %2d / %2d / %2d     %-30s %s" % (
            s["level"], s["title"], s["distance"][0], s["distance"][1], s["clear"], s["placed"], s["needed"],
            people, s["props"]))


def main(description=__doc__):
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="check the levels and write nothing")
    parser.add_argument("--out", default=ASSETS, help="the asset folder to write into")
    parser.add_argument("--quiet", action="store_true", help="print nothing but problems")
    parser.add_argument("--bottles", action="store_true", help="also list every bottle's aim and line")
    parser.add_argument("--rules", action="store_true",
                        help="print each level's time limit, bottles and bullets as read from the game's source")
    parser.add_argument("--setups", action="store_true",
                        help="print each level's set-up (label, difficulty, sky, fog, diagnostic line) "
                             "as read from the game's source")
    args = parser.parse_args()
    if args.setups:
        for level, row in sorted(read_level_setups().items()):
            difficulty = " ".join("%g" % v for v in row["difficulty"]) if row["difficulty"] else "-"
            fog = " ".join("%d" % v for v in row["fog"]) if row["fog"] else "-"
            print(level, row["label"], difficulty, row["sky"], fog, row["diagnostic"])
        return 0
    if args.rules:
        for level, (time, bottles, bullets) in sorted(RULES.items()):
            print(level, time, bottles, bullets)
        return 0
    levels, failures = build()
    if not args.quiet:
        print_table(levels)
    if args.bottles:
        for lv in levels:
            for b in lv.bottle_list:
                if "distance" in b:
                    print("L%-2d %-10s yaw %6.1f  elevation %5.1f  %5.1f m  scale %.2f  %s" % (
                        lv.n, b["name"], b["yaw"], b["elevation"], b["distance"], b["scale"],
                        "clear" if b["clear"] else "BLOCKED"))
    if failures:
        for f in failures:
            print("make_scenes: " + f, file=sys.stderr)
        return 1
    if not args.check:
        OUT.write(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
