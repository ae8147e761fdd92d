#!/usr/bin/env python3
"""Paints the game's application icon, the launcher's picture of it: a glossy red badge with a
green bottle inside a thin white scope ring, with the painter of tools/make_pictures.py. Deterministic, so
the package gets the same file from every build. Standard library only.

    python3 tools/make_icon.py OUT.png [SIZE]    # SIZE pixels square, default 256
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures as mp  # noqa: E402


def glyph_bottle_in_scope(c, cx, cy, r):
    s = r / 64.0
    bottle = mp.union(
        mp.rounded_rect(cx, cy + 14 * s, 14 * s, 28 * s, 7 * s),
        mp.rounded_rect(cx, cy - 18 * s, 7 * s, 10 * s, 4 * s),
        mp.rounded_rect(cx, cy - 32 * s, 4.5 * s, 8 * s, 1.5 * s),
        mp.rounded_rect(cx, cy - 40 * s, 6 * s, 3 * s, 1.5 * s),
    )
    c.fill(lambda x, y: bottle(x, y) - 2.5 * s, (0.05, 0.1, 0.05, 0.7))
    c.fill(bottle, mp.vertical_gradient((0.6, 1.0, 0.55, 1), (0.1, 0.48, 0.16, 1), cy - 44 * s, cy + 42 * s))
    c.fill(mp.rounded_rect(cx - 6.5 * s, cy + 10 * s, 2.5 * s, 18 * s, 2 * s), (1, 1, 1, 0.6))
    c.fill(mp.rounded_rect(cx, cy + 18 * s, 11 * s, 9 * s, 1.5 * s), (0.95, 0.9, 0.75, 0.95))
    # The scope's ring and its four ticks stay clear of the bottle.
    w = 2.2 * s
    c.fill(mp.ring(cx, cy, 50 * s, w), mp.WHITE)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.fill(mp.segment(cx + dx * 38 * s, cy + dy * 38 * s, cx + dx * 58 * s, cy + dy * 58 * s, w), mp.WHITE)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_icon.py OUT.png [SIZE]")
    size = int(sys.argv[2]) if len(sys.argv) == 3 else 256
    if not 16 <= size <= 1024:
        sys.exit("make_icon.py: SIZE must be 16 to 1024 pixels")
    icon = mp.round_button(size, (1.0, 0.45, 0.32, 1), (0.55, 0.05, 0.03, 1), glyph_bottle_in_scope)
    icon.save(sys.argv[1])


if __name__ == "__main__":
    main()
