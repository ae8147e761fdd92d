#!/usr/bin/env python3
"""Builds the game's two scenes and the content they use:

    assets/scenes/gameplay.scene.json   scene "GamePlay": the player, the play and result
                                        overlays, the shared scenery and the 15 levels
    assets/scenes/mainmenu.scene.json   scene "Mainmenu": the game start and the title screen
    assets/materials/*.json             the surfaces, glass, clothes and skies named below
    assets/anim/*.json                  the people's and the weapons' clips and controllers

Every level is laid out here in code and checked before anything is written: each bottle must be
within reach of the view (the touch aiming turns the view at most 70 degrees left or right, 26
up and 20 down), and at least as many bottles as the level needs must have a clear line from the
player's eye, passing every person by a margin and hidden by no crate, table or wall. The gunman
who fires must hit a player still there when his shot comes, through nothing and nobody (the
table gives, after the number of gunmen, how often he hits once levels 1 to 3 have set the
random range; before that he always does). A level that fails a check stops the build with a
message naming it. Running the tool again gives the
same files byte for byte (no clock, a fixed random seed per level).

    python3 tools/make_scenes.py           # write everything and print the level table
    python3 tools/make_scenes.py --check   # only check the levels and print the table

Standard library only. Pictures come from tools/make_pictures.py; the bullet, bottle and effect
templates in assets/prefabs/ are written by hand. The code lives in the package tools/scenes/:

    writer     the JSON output and the hook other modules add scene objects through
    rules      the eye, the aiming limits and every level's rules (src/progress/LevelRules.h)
    setups     every level's set-up (src/level/LevelSetUps.h) and its check against the scene
    materials  the palette          entries   object entries and vector helpers
    people     people, their clips and controllers
    weapons    the player's weapons  checks    the geometry the level checks use
    levels     the Level builder and the fifteen levels
    scenery    the shared scenery    screens   the interface, the player and the two scenes
    build      builds, checks and writes everything
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenes.build import main  # noqa: E402 (the package sits beside this file)

if __name__ == "__main__":
    sys.exit(main(__doc__))
