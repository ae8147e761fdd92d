#!/usr/bin/env python3
"""Draws the aiming pictures into assets/textures/ (RGBA PNG).

    scope_2x.png, scope_4x.png, scope_8x.png   1024 x 512: the rifle scopes' overlays
    crosshair.png                              512 x 512: the plain crosshair

The overlay draws a scope picture at (screen height // 200) times its size, centred, so the lens
(256 pixels across) fills the screen height. The black surround reaches 384 pixels past the lens
on either side and 128 above and below, so it covers the whole screen whatever the remainder of
the height over 200: up to 2.5:1 on screens 200 to 399 pixels high, 3.4:1 from 400, wider still
from 600 (1600 x 720, a common 20:9 phone, is 1536 x 768 of surround at 512 x 256: it used to
show the scene at both sides). The crosshair is drawn at 0.09 of its size, about 46 pixels. Edges are smoothed by sampling each pixel 4 x 4 times. Standard library only; running it
again gives the same files byte for byte.

    python3 tools/make_scope_pictures.py            # writes assets/textures/*.png
    python3 tools/make_scope_pictures.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import struct
import zlib

SUB = 4  # samples per pixel along each axis


# ---------------------------------------------------------------------------------------------
# PNG writer


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rgba):
    """`rgba`: bytes of width * height * 4, top row first."""
    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        raw += rgba[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", header))
        f.write(png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# Drawing: a picture is a function from a point (pixels, y down, centre of the picture at 0, 0)
# to a colour (r, g, b, a in 0..1), or None for clear. Each pixel averages SUB x SUB samples.


def render(width, height, shade):
    out = bytearray(width * height * 4)
    cx, cy = width / 2.0, height / 2.0
    step = 1.0 / SUB
    # A shade may say beyond which distance from the centre it is one solid colour: those pixels
    # need no samples (most of a scope's surround).
    solid_from = getattr(shade, "solid_from", None)
    if solid_from is not None:
        solid = bytes(round(255 * v) for v in shade.solid)
    for py in range(height):
        for px in range(width):
            if solid_from is not None and math.hypot(px + 0.5 - cx, py + 0.5 - cy) > solid_from:
                i = (py * width + px) * 4
                out[i:i + 4] = solid
                continue
            r = g = b = a = 0.0
            for sy in range(SUB):
                y = py + (sy + 0.5) * step - cy
                for sx in range(SUB):
                    x = px + (sx + 0.5) * step - cx
                    c = shade(x, y)
                    if c is None:
                        continue
                    # premultiplied sums, so clear samples do not darken the edge
                    r += c[0] * c[3]
                    g += c[1] * c[3]
                    b += c[2] * c[3]
                    a += c[3]
            n = SUB * SUB
            i = (py * width + px) * 4
            if a > 0.0:
                out[i] = round(255 * r / a)
                out[i + 1] = round(255 * g / a)
                out[i + 2] = round(255 * b / a)
            out[i + 3] = round(255 * a / n)
    return bytes(out)


BLACK = (0.0, 0.0, 0.0, 1.0)
RIM = (0.10, 0.10, 0.11, 1.0)
GLINT = (0.35, 0.38, 0.42, 1.0)
RED = (0.85, 0.08, 0.05, 1.0)
LENS_TINT = (0.10, 0.16, 0.22, 0.10)  # a faint blue cast over the lens


def scope(radius, line, post, post_from, dots=0, dot_radius=0.0, red_dot=0.0):
    """A scope overlay: black outside a lens of `radius`, a dark rim, crosshair lines `line`
    thick, thicker posts `post` thick from `post_from` x radius out to the rim, optional mil-dots
    (`dots` per arm, evenly spaced) and an optional red centre dot."""

    def shade(x, y):
        d = math.hypot(x, y)
        if d > radius:
            return BLACK
        if d > radius - 5.0:
            return RIM
        if d > radius - 7.0:
            return GLINT
        ax, ay = abs(x), abs(y)
        if red_dot and d <= red_dot:
            return RED
        # posts: thick bars from the rim toward the centre (not on the top arm, as on real scopes)
        if d >= post_from * radius:
            if ay <= post / 2.0 or (ax <= post / 2.0 and y > 0):
                return BLACK
        # fine lines through the centre
        if ay <= line / 2.0 or ax <= line / 2.0:
            return BLACK
        # mil-dots along both lines
        if dots:
            spacing = post_from * radius / (dots + 1)
            for k in range(1, dots + 1):
                for mx, my in ((k * spacing, 0.0), (-k * spacing, 0.0), (0.0, k * spacing), (0.0, -k * spacing)):
                    if math.hypot(x - mx, y - my) <= dot_radius:
                        return BLACK
        return LENS_TINT

    # a pixel's samples lie within 0.71 of its centre
    shade.solid_from, shade.solid = radius + 1.0, BLACK
    return shade


def crosshair():
    """Four bars around a clear centre, a centre dot and a thin ring, white edged in black and
    with a soft dark shadow around the edge, so that it reads on bright sky and pale stone alike
    (512 x 512, drawn at about 46 pixels)."""
    white = (1.0, 1.0, 1.0, 1.0)
    edge = (0.0, 0.0, 0.0, 0.9)
    gap, reach, half = 64.0, 200.0, 16.0  # bar start, end and half thickness
    dot = 20.0
    ring, ring_half = 216.0, 6.0  # the ring's middle radius and half width
    outline, shadow = 18.0, 14.0

    def bar(along, across):
        """Distance from the bar along +x (0 inside)."""
        return math.hypot(max(gap - along, 0.0, along - reach), max(across - half, 0.0))

    def shade(x, y):
        ax, ay = abs(x), abs(y)
        d = math.hypot(x, y)
        dist = min(bar(ax, ay), bar(ay, ax), d - dot, abs(d - ring) - ring_half)
        if dist <= 0.0:
            return white
        if dist <= outline:
            return edge
        if dist <= outline + shadow:
            return (0.0, 0.0, 0.0, 0.5 * (1.0 - (dist - outline) / shadow))
        return None

    return shade


PICTURES = [
    # name, width, height, shade
    ("scope_2x.png", 1024, 512, scope(radius=126.0, line=1.6, post=7.0, post_from=0.55)),
    ("scope_4x.png", 1024, 512, scope(radius=126.0, line=1.2, post=6.0, post_from=0.6,
                                     dots=4, dot_radius=2.2)),
    ("scope_8x.png", 1024, 512, scope(radius=126.0, line=0.8, post=8.0, post_from=0.35,
                                     red_dot=2.0)),
    ("crosshair.png", 512, 512, crosshair()),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "textures"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, width, height, shade in PICTURES:
        path = os.path.join(args.out, name)
        write_png(path, width, height, render(width, height, shade))
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
