#!/usr/bin/env python3
"""Paints the game's pictures into assets/textures/: the in-play buttons and icons, the panel and
button backgrounds, and the tileable surface textures (sand, grass, stone blocks, rock, wood
planks). The crosshair and the scope overlays are tools/make_scope_pictures.py's.

Shapes are drawn from signed distance functions with one-pixel anti-aliasing, surfaces from
tileable value noise with a fixed seed, so running this again gives the same files byte for byte.
Standard library only (zlib and struct write the PNG files).

    python3 tools/make_pictures.py            # writes assets/textures/**.png
    python3 tools/make_pictures.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import zlib


# ---------------------------------------------------------------------------------------------
# PNG output


def write_png(path, width, height, rgba_rows):
    """rgba_rows: list of rows (top first), each a bytes-like of width * 4 bytes."""
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# ---------------------------------------------------------------------------------------------
# A small painter: straight-alpha RGBA floats, shapes composited "over" with their coverage.


class Canvas:
    def __init__(self, width, height, background=(0.0, 0.0, 0.0, 0.0)):
        self.w = width
        self.h = height
        self.px = [list(background) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0:
            return
        r, g, b, a = colour
        a *= coverage
        if a <= 0.0:
            return
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = (c * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def fill(self, sdf, colour, bounds=None):
        """Fills where sdf(x, y) < 0 (pixel centres). `colour` is an RGBA tuple or a function
        of (x, y, distance) giving one. `bounds` (x0, y0, x1, y1) limits the work."""
        x0, y0, x1, y1 = bounds if bounds else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cov = clamp(0.5 - d)
                if cov <= 0.0:
                    continue
                c = colour(x + 0.5, y + 0.5, d) if callable(colour) else colour
                self.blend(x, y, c, cov)

    def rows(self):
        out = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                p = self.px[y * self.w + x]
                row += bytes(int(round(clamp(v) * 255.0)) for v in p)
            out.append(row)
        return out

    def save(self, path):
        write_png(path, self.w, self.h, self.rows())


# Signed distances (negative inside), in pixels.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def rounded_rect(cx, cy, hw, hh, radius):
    def f(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return f


def segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = clamp(((x - x0) * dx + (y - y0) * dy) / length2)
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - half_width
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def vertical_gradient(top, bottom, y0, y1):
    def f(x, y, d):
        return mix(top, bottom, clamp((y - y0) / max(1e-6, y1 - y0)))
    return f


def radial_gradient(inner, outer, cx, cy, r):
    def f(x, y, d):
        return mix(inner, outer, clamp(math.hypot(x - cx, y - cy) / r))
    return f


WHITE = (1.0, 1.0, 1.0, 1.0)
SHADOW = (0.0, 0.0, 0.0, 0.35)


# ---------------------------------------------------------------------------------------------
# Buttons and panels


def round_button(size, light, dark, glyph):
    """A glossy round button: soft shadow, gradient disc, white rim, highlight, then the glyph."""
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size * 0.44
    c.fill(circle(cx, cy + size * 0.025, r + size * 0.02), (0, 0, 0, 0.3))
    c.fill(circle(cx, cy, r), radial_gradient(light, dark, cx - r * 0.3, cy - r * 0.35, r * 1.6))
    c.fill(ring(cx, cy, r - size * 0.02, size * 0.018), (1, 1, 1, 0.85))
    gloss = intersect(circle(cx, cy, r - size * 0.05), circle(cx, cy - r * 0.95, r * 1.05))
    c.fill(gloss, vertical_gradient((1, 1, 1, 0.38), (1, 1, 1, 0.0), cy - r, cy))
    glyph(c, cx, cy, r)
    return c


def glyph_crosshair(c, cx, cy, r):
    w = r * 0.075
    c.fill(ring(cx, cy, r * 0.46, w), WHITE)
    c.fill(circle(cx, cy, r * 0.11), WHITE)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.fill(segment(cx + dx * r * 0.26, cy + dy * r * 0.26, cx + dx * r * 0.72, cy + dy * r * 0.72, w), WHITE)


def glyph_bell_off(c, cx, cy, r):
    s = r / 64.0
    bell = union(
        rounded_rect(cx, cy - 2 * s, 22 * s, 24 * s, 20 * s),
        rounded_rect(cx, cy + 18 * s, 30 * s, 5 * s, 4 * s),
        circle(cx, cy + 28 * s, 8 * s),
        circle(cx, cy - 28 * s, 6 * s),
    )
    c.fill(bell, WHITE)
    c.fill(segment(cx - 34 * s, cy - 34 * s, cx + 34 * s, cy + 34 * s, 10 * s), (0.55, 0.18, 0.05, 1.0))
    c.fill(segment(cx - 34 * s, cy - 34 * s, cx + 34 * s, cy + 34 * s, 5.5 * s), WHITE)


def glyph_scope(c, cx, cy, r):
    s = r / 64.0
    c.fill(ring(cx, cy, 30 * s, 5 * s), WHITE)
    c.fill(segment(cx - 40 * s, cy, cx - 12 * s, cy, 3.5 * s), WHITE)
    c.fill(segment(cx + 12 * s, cy, cx + 40 * s, cy, 3.5 * s), WHITE)
    c.fill(segment(cx, cy - 40 * s, cx, cy - 12 * s, 3.5 * s), WHITE)
    c.fill(segment(cx, cy + 12 * s, cx, cy + 40 * s, 3.5 * s), WHITE)
    c.fill(circle(cx, cy, 4 * s), (1.0, 0.25, 0.2, 1.0))


def panel(width, height, radius, top, bottom, border, header=None):
    """A rounded panel with a drop shadow, a vertical gradient and a light border; `header`
    (colour, height) paints a band across its top."""
    c = Canvas(width, height)
    m = 6.0
    cx, cy = width / 2.0, height / 2.0
    hw, hh = width / 2.0 - m, height / 2.0 - m
    c.fill(rounded_rect(cx, cy + 3, hw, hh, radius), (0, 0, 0, 0.35))
    body = rounded_rect(cx, cy, hw, hh - 2, radius)
    c.fill(body, vertical_gradient(top, bottom, m, height - m))
    if header:
        colour, band = header
        c.fill(intersect(body, lambda x, y: y - (m + band)), colour)
    c.fill(subtract(body, rounded_rect(cx, cy, hw - 3, hh - 5, max(1.0, radius - 3))), border)
    return c


def pill_button(width, height, top, bottom):
    c = Canvas(width, height)
    cx, cy = width / 2.0, height / 2.0
    hw, hh = width / 2.0 - 4, height / 2.0 - 6
    rad = hh
    c.fill(rounded_rect(cx, cy + 4, hw, hh, rad), (0, 0, 0, 0.4))
    body = rounded_rect(cx, cy, hw, hh, rad)
    c.fill(body, vertical_gradient(top, bottom, cy - hh, cy + hh))
    gloss = intersect(rounded_rect(cx, cy - hh * 0.45, hw - 8, hh * 0.45, hh * 0.45), body)
    c.fill(gloss, (1, 1, 1, 0.22))
    c.fill(subtract(body, rounded_rect(cx, cy, hw - 3, hh - 3, rad - 3)), (1, 1, 1, 0.55))
    return c


# ---------------------------------------------------------------------------------------------
# Icons


def icon_bottle(size):
    c = Canvas(size, size * 2)
    s = size / 64.0
    cx = size / 2.0
    shape = union(
        rounded_rect(cx, 82 * s, 17 * s, 40 * s, 8 * s),
        rounded_rect(cx, 40 * s, 10 * s, 14 * s, 6 * s),
        rounded_rect(cx, 20 * s, 6 * s, 16 * s, 2 * s),
        rounded_rect(cx, 8 * s, 8 * s, 4 * s, 2 * s),
    )
    c.fill(lambda x, y: shape(x, y) - 2.5 * s, (0.05, 0.1, 0.05, 0.8))
    c.fill(shape, vertical_gradient((0.55, 0.95, 0.5, 1), (0.12, 0.5, 0.18, 1), 0, size * 2))
    c.fill(rounded_rect(cx - 8 * s, 80 * s, 3.5 * s, 26 * s, 3 * s), (1, 1, 1, 0.55))
    c.fill(rounded_rect(cx, 84 * s, 13 * s, 12 * s, 2 * s), (0.95, 0.9, 0.75, 0.95))
    return c


def icon_bullet(size):
    c = Canvas(size, size * 2)
    s = size / 64.0
    cx = size / 2.0
    tip = intersect(circle(cx, 46 * s, 16 * s), lambda x, y: y - 46 * s)
    tip = union(tip, rounded_rect(cx, 58 * s, 16 * s, 12 * s, 1))
    casing = rounded_rect(cx, 92 * s, 17 * s, 26 * s, 2 * s)
    rim = rounded_rect(cx, 120 * s, 19 * s, 4 * s, 2 * s)
    outline = union(tip, casing, rim)
    c.fill(lambda x, y: outline(x, y) - 2.5 * s, (0.1, 0.06, 0.02, 0.8))
    c.fill(tip, vertical_gradient((0.95, 0.7, 0.5, 1), (0.7, 0.38, 0.2, 1), 28 * s, 70 * s))
    c.fill(union(casing, rim), vertical_gradient((1.0, 0.88, 0.4, 1), (0.75, 0.55, 0.15, 1), 66 * s, 124 * s))
    c.fill(rounded_rect(cx - 8 * s, 92 * s, 3 * s, 22 * s, 2 * s), (1, 1, 1, 0.5))
    return c


def icon_timer(size):
    c = Canvas(size, size)
    s = size / 96.0
    cx, cy = size / 2.0, 54 * s
    c.fill(circle(cx, cy, 38 * s), (0.1, 0.08, 0.05, 0.8))
    c.fill(rounded_rect(cx, 12 * s, 10 * s, 6 * s, 2 * s), (0.95, 0.95, 0.95, 1))
    c.fill(segment(cx + 26 * s, cy - 28 * s, cx + 32 * s, cy - 34 * s, 4 * s), (0.95, 0.95, 0.95, 1))
    c.fill(circle(cx, cy, 35 * s), radial_gradient((1, 1, 1, 1), (0.85, 0.88, 0.9, 1), cx - 10 * s, cy - 10 * s, 45 * s))
    c.fill(ring(cx, cy, 31 * s, 3 * s), (0.95, 0.55, 0.1, 1))
    for i in range(12):
        a = i * math.pi / 6.0
        c.fill(segment(cx + math.sin(a) * 22 * s, cy - math.cos(a) * 22 * s,
                       cx + math.sin(a) * 26 * s, cy - math.cos(a) * 26 * s, 1.6 * s), (0.2, 0.2, 0.2, 1))
    c.fill(segment(cx, cy, cx, cy - 20 * s, 3 * s), (0.15, 0.15, 0.15, 1))
    c.fill(segment(cx, cy, cx + 14 * s, cy + 6 * s, 3 * s), (0.85, 0.15, 0.1, 1))
    c.fill(circle(cx, cy, 4 * s), (0.15, 0.15, 0.15, 1))
    return c


def icon_flag(size):
    c = Canvas(size, size)
    s = size / 96.0
    pole = segment(24 * s, 12 * s, 24 * s, 86 * s, 4 * s)
    c.fill(lambda x, y: pole(x, y) - 2 * s, (0.1, 0.05, 0.02, 0.7))
    c.fill(pole, (0.9, 0.85, 0.75, 1))

    def flag(x, y):
        wave = math.sin((x - 28 * s) / (18 * s)) * 4 * s
        inside_x = max(28 * s - x, x - 80 * s)
        inside_y = max(16 * s + wave - y, y - (52 * s + wave))
        return max(inside_x, inside_y)
    c.fill(lambda x, y: flag(x, y) - 2 * s, (0.1, 0.02, 0.02, 0.7))
    c.fill(flag, lambda x, y, d: (0.95, 0.25, 0.15, 1) if ((int((x - 28 * s) // (13 * s)) + int(y // (9 * s))) % 2) else (1.0, 0.8, 0.2, 1))
    c.fill(circle(24 * s, 10 * s, 6 * s), (1.0, 0.85, 0.3, 1))
    return c


def icon_trophy(size):
    c = Canvas(size, size)
    s = size / 128.0
    cx = size / 2.0
    gold = vertical_gradient((1.0, 0.9, 0.45, 1), (0.85, 0.55, 0.1, 1), 16 * s, 116 * s)
    cup = intersect(circle(cx, 30 * s, 40 * s), lambda x, y: 22 * s - y)
    cup = union(cup, rounded_rect(cx, 22 * s, 40 * s, 8 * s, 3 * s))
    handles = union(ring(cx - 40 * s, 38 * s, 14 * s, 4 * s), ring(cx + 40 * s, 38 * s, 14 * s, 4 * s))
    handles = intersect(handles, lambda x, y: 36 * s - abs(x - cx))
    stem = union(rounded_rect(cx, 82 * s, 7 * s, 14 * s, 2 * s), rounded_rect(cx, 100 * s, 24 * s, 6 * s, 3 * s),
                 rounded_rect(cx, 112 * s, 32 * s, 6 * s, 3 * s))
    shape = union(cup, handles, stem)
    c.fill(lambda x, y: shape(x, y) - 3 * s, (0.2, 0.1, 0.0, 0.7))
    c.fill(shape, gold)
    c.fill(rounded_rect(cx - 18 * s, 40 * s, 5 * s, 18 * s, 4 * s), (1, 1, 1, 0.5))
    star = [(cx + math.sin(i * math.pi / 5) * (16 if i % 2 == 0 else 7) * s,
             46 * s - math.cos(i * math.pi / 5) * (16 if i % 2 == 0 else 7) * s) for i in range(10)]
    c.fill(polygon(star), (1.0, 1.0, 0.85, 1))
    return c


def polygon(points):
    """Signed distance to a simple polygon (negative inside)."""
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -d if inside else d
    return f


def icon_skull(size):
    c = Canvas(size, size)
    s = size / 128.0
    cx = size / 2.0
    head = union(circle(cx, 54 * s, 40 * s), rounded_rect(cx, 92 * s, 24 * s, 16 * s, 6 * s))
    c.fill(lambda x, y: head(x, y) - 3 * s, (0.15, 0.0, 0.0, 0.7))
    c.fill(head, vertical_gradient((1, 1, 1, 1), (0.8, 0.8, 0.78, 1), 14 * s, 108 * s))
    dark = (0.25, 0.05, 0.05, 1)
    c.fill(circle(cx - 16 * s, 58 * s, 11 * s), dark)
    c.fill(circle(cx + 16 * s, 58 * s, 11 * s), dark)
    c.fill(polygon([(cx, 70 * s), (cx - 6 * s, 82 * s), (cx + 6 * s, 82 * s)]), dark)
    for i in range(-2, 3):
        c.fill(segment(cx + i * 8 * s, 94 * s, cx + i * 8 * s, 106 * s, 1.8 * s), dark)
    return c


# ---------------------------------------------------------------------------------------------
# Tileable surfaces


class TileNoise:
    """Value noise on a lattice that wraps every `period` cells."""

    def __init__(self, rng, period):
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, u, v):
        p = self.period
        x, y = u * p, v * p
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)

        def val(i, j):
            return self.values[(j % p) * p + (i % p)]
        a = val(x0, y0) + (val(x0 + 1, y0) - val(x0, y0)) * fx
        b = val(x0, y0 + 1) + (val(x0 + 1, y0 + 1) - val(x0, y0 + 1)) * fx
        return a + (b - a) * fy


def fractal(rng, periods, weights):
    layers = [TileNoise(rng, p) for p in periods]
    total = sum(weights)

    def f(u, v):
        return sum(l.at(u, v) * w for l, w in zip(layers, weights)) / total
    return f


def surface(size, colour_at):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b = colour_at((x + 0.5) / size, (y + 0.5) / size)
            row += bytes((int(round(clamp(r) * 255)), int(round(clamp(g) * 255)), int(round(clamp(b) * 255)), 255))
        rows.append(row)
    return rows


def sand(rng, size):
    n = fractal(rng, [4, 8, 16, 64], [0.45, 0.3, 0.15, 0.1])
    ripple = fractal(rng, [3], [1])

    def f(u, v):
        k = n(u, v)
        wave = 0.5 + 0.5 * math.sin((v + ripple(u, v) * 0.35) * math.pi * 2 * 6)
        t = k * 0.8 + wave * 0.2
        return mix((0.70, 0.58, 0.40), (0.93, 0.82, 0.62), t)
    return surface(size, f)


def grass(rng, size):
    n = fractal(rng, [4, 8, 32, 64], [0.4, 0.3, 0.2, 0.1])
    blades = fractal(rng, [64], [1])

    def f(u, v):
        k = n(u, v)
        b = blades(u, v)
        base = mix((0.22, 0.36, 0.12), (0.45, 0.60, 0.22), k)
        return mix(base, (0.62, 0.66, 0.30), clamp((b - 0.72) * 3.0))
    return surface(size, f)


def stone_blocks(rng, size):
    """Coursed masonry: four rows of blocks, offset every other row, with mortar joints."""
    n = fractal(rng, [8, 16, 64], [0.5, 0.3, 0.2])
    rows_count, cols = 4, 3
    tints = [[rng.uniform(-0.07, 0.07) for _ in range(cols)] for _ in range(rows_count)]

    def f(u, v):
        row = int(v * rows_count) % rows_count
        shift = 0.5 / cols if row % 2 else 0.0
        uu = (u + shift) % 1.0
        col = int(uu * cols) % cols
        fu = uu * cols - math.floor(uu * cols)
        fv = v * rows_count - math.floor(v * rows_count)
        edge = min(fu, 1 - fu) / cols * 3.0, min(fv, 1 - fv) / rows_count * 4.0
        joint = min(edge[0] * 1.0, edge[1] * 1.0)
        k = n(u, v)
        shade = 0.55 + tints[row][col] + (k - 0.5) * 0.35
        # a bevel: blocks darken a little toward their joints
        shade -= clamp(0.06 - joint) * 2.0
        stone = (shade * 1.02, shade * 0.98, shade * 0.9)
        mortar = (0.36, 0.34, 0.31)
        return mix(mortar, stone, clamp((joint - 0.018) * 60.0))
    return surface(size, f)


def rock(rng, size):
    """Weathered stone: mottled grey with lighter grain and a few fine, dark cracks."""
    n = fractal(rng, [4, 8, 16, 32, 64], [0.3, 0.25, 0.2, 0.15, 0.1])
    grain = fractal(rng, [64], [1])
    cracks = fractal(rng, [5], [1])

    def f(u, v):
        k = n(u, v)
        g = 0.46 + (k - 0.5) * 0.42 + (grain(u, v) - 0.5) * 0.12
        c = abs(cracks(u, v) - 0.5)
        g -= clamp(0.012 - c) * 9.0
        return (g * 1.0, g * 0.98, g * 0.94)
    return surface(size, f)


def wood(rng, size):
    """Planks running along u, five to a tile, each with its own tint and grain."""
    planks = 5
    grain = fractal(rng, [4, 16], [0.7, 0.3])
    tints = [rng.uniform(-0.06, 0.06) for _ in range(planks)]
    offsets = [rng.random() for _ in range(planks)]

    def f(u, v):
        p = int(v * planks) % planks
        fv = v * planks - math.floor(v * planks)
        g = grain((u + offsets[p]) % 1.0, v)
        lines = 0.5 + 0.5 * math.sin((fv * 3.0 + g * 6.0) * math.pi * 2)
        base = 0.5 + tints[p] + (lines - 0.5) * 0.12 + (g - 0.5) * 0.2
        colour = (base * 1.0, base * 0.68, base * 0.40)
        gap = min(fv, 1 - fv)
        return mix((0.16, 0.1, 0.05), colour, clamp((gap - 0.03) * 40.0))
    return surface(size, f)


def bark(rng, size):
    n = fractal(rng, [4, 32, 64], [0.3, 0.4, 0.3])

    def f(u, v):
        k = n(u, v)
        stripes = 0.5 + 0.5 * math.sin((u * 10 + k * 2.0) * math.pi * 2)
        g = 0.32 + (k - 0.5) * 0.25 - stripes * 0.08
        return (g * 1.0, g * 0.75, g * 0.52)
    return surface(size, f)


# ---------------------------------------------------------------------------------------------
# Menu pictures


def glyph_speaker(c, cx, cy, r, off=False):
    s = r / 64.0
    body = union(rounded_rect(cx - 22 * s, cy, 10 * s, 13 * s, 2 * s),
                 polygon([(cx - 14 * s, cy - 13 * s), (cx + 6 * s, cy - 32 * s), (cx + 6 * s, cy + 32 * s),
                          (cx - 14 * s, cy + 13 * s)]))
    c.fill(body, WHITE)
    if off:
        c.fill(segment(cx + 16 * s, cy - 14 * s, cx + 40 * s, cy + 14 * s, 5 * s), WHITE)
        c.fill(segment(cx + 16 * s, cy + 14 * s, cx + 40 * s, cy - 14 * s, 5 * s), WHITE)
        return
    for radius in (18, 32):
        arc = intersect(ring(cx + 4 * s, cy, radius * s, 4 * s), lambda x, y: (cx + 12 * s) - x)
        c.fill(arc, WHITE)


def glyph_arrow(c, cx, cy, r, left=False):
    s = (-1 if left else 1) * r / 64.0
    a = abs(s)
    c.fill(polygon([(cx - 14 * s, cy - 30 * a), (cx + 26 * s, cy), (cx - 14 * s, cy + 30 * a)]), WHITE)


def glyph_play(c, cx, cy, r):
    s = r / 64.0
    c.fill(rounded_rect(cx, cy, 40 * s, 28 * s, 8 * s), WHITE)
    c.fill(polygon([(cx - 10 * s, cy - 15 * s), (cx + 16 * s, cy), (cx - 10 * s, cy + 15 * s)]),
           (0.12, 0.5, 0.12, 1))


def icon_lock(size):
    c = Canvas(size, size)
    s = size / 128.0
    cx = size / 2.0
    shackle = intersect(ring(cx, 50 * s, 26 * s, 8 * s), lambda x, y: y - 58 * s)
    shackle = union(shackle, segment(cx - 26 * s, 50 * s, cx - 26 * s, 66 * s, 8 * s),
                    segment(cx + 26 * s, 50 * s, cx + 26 * s, 66 * s, 8 * s))
    body = rounded_rect(cx, 86 * s, 40 * s, 30 * s, 8 * s)
    c.fill(lambda x, y: union(shackle, body)(x, y) - 3 * s, (0, 0, 0, 0.55))
    c.fill(shackle, vertical_gradient((0.9, 0.92, 0.95, 1), (0.55, 0.58, 0.62, 1), 20 * s, 70 * s))
    c.fill(body, vertical_gradient((1.0, 0.85, 0.35, 1), (0.78, 0.5, 0.1, 1), 56 * s, 116 * s))
    c.fill(union(circle(cx, 82 * s, 7 * s), rounded_rect(cx, 94 * s, 3 * s, 10 * s, 1)), (0.3, 0.18, 0.05, 1))
    return c


def icon_star(size):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    pts = [(cx + math.sin(i * math.pi / 5) * (size * (0.46 if i % 2 == 0 else 0.2)),
            cy - math.cos(i * math.pi / 5) * (size * (0.46 if i % 2 == 0 else 0.2))) for i in range(10)]
    star = polygon(pts)
    c.fill(lambda x, y: star(x, y) - size * 0.03, (0.2, 0.1, 0.0, 0.6))
    c.fill(star, vertical_gradient((1.0, 0.95, 0.55, 1), (0.95, 0.6, 0.1, 1), 0, size))
    return c


def level_tile(size):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    h = size / 2.0 - 6
    body = rounded_rect(cx, cy, h, h, size * 0.18)
    c.fill(rounded_rect(cx, cy + 4, h, h, size * 0.18), (0, 0, 0, 0.4))
    c.fill(body, vertical_gradient((0.4, 0.7, 1.0, 1), (0.1, 0.3, 0.7, 1), cy - h, cy + h))
    c.fill(intersect(body, lambda x, y: y - cy * 0.8), (1, 1, 1, 0.12))
    c.fill(subtract(body, rounded_rect(cx, cy, h - 4, h - 4, size * 0.18 - 4)), (1, 1, 1, 0.6))
    return c


def gun(width, height, barrel, scope, stock):
    """A side view of a weapon: `barrel` is the length as a share of the width, `scope` the scope
    length (0: none) and `stock` whether it has a shoulder stock (the rifles)."""
    c = Canvas(width, height)
    s = height / 100.0
    left = width * (0.06 if stock else 0.3)
    right = left + width * barrel
    metal = vertical_gradient((0.55, 0.58, 0.62, 1), (0.18, 0.2, 0.23, 1), 30 * s, 60 * s)
    wood_fill = vertical_gradient((0.72, 0.45, 0.22, 1), (0.42, 0.22, 0.08, 1), 40 * s, 90 * s)
    parts = []
    body = rounded_rect((left + right) / 2, 46 * s, (right - left) / 2, 7 * s, 3 * s)
    receiver = rounded_rect(left + width * 0.2, 50 * s, width * 0.14, 11 * s, 4 * s)
    parts += [body, receiver]
    grip = polygon([(left + width * 0.12, 56 * s), (left + width * 0.2, 56 * s), (left + width * 0.16, 92 * s),
                    (left + width * 0.07, 90 * s)])
    guard = intersect(ring(left + width * 0.22, 62 * s, 9 * s, 2.5 * s), lambda x, y: 58 * s - y)
    outline = union(body, receiver, grip)
    if stock:
        stock_shape = polygon([(0.0 + 6, 40 * s), (left + width * 0.08, 44 * s), (left + width * 0.08, 60 * s),
                               (0.0 + 6, 80 * s)])
        outline = union(outline, stock_shape)
    if scope:
        sc = rounded_rect(left + width * 0.32, 28 * s, width * scope / 2, 8 * s, 7 * s)
        mounts = union(rounded_rect(left + width * 0.26, 37 * s, 4 * s, 4 * s, 1),
                       rounded_rect(left + width * 0.38, 37 * s, 4 * s, 4 * s, 1))
        outline = union(outline, sc, mounts)
    c.fill(lambda x, y: outline(x, y) - 3 * s, (0, 0, 0, 0.6))
    if stock:
        c.fill(stock_shape, wood_fill)
    c.fill(grip, wood_fill)
    c.fill(union(body, receiver), metal)
    c.fill(guard, (0.2, 0.2, 0.22, 1))
    if scope:
        c.fill(mounts, (0.15, 0.15, 0.17, 1))
        c.fill(sc, vertical_gradient((0.35, 0.38, 0.42, 1), (0.06, 0.07, 0.08, 1), 20 * s, 36 * s))
        c.fill(circle(left + width * 0.32 + width * scope / 2 - 3 * s, 28 * s, 5 * s), (0.4, 0.7, 1.0, 0.9))
    c.fill(rounded_rect((left + right) / 2, 42 * s, (right - left) / 2 - 4 * s, 1.2 * s, 1), (1, 1, 1, 0.35))
    return c


# ---------------------------------------------------------------------------------------------


def cracked_glass(size, rng):
    """Cracks radiating from a point left of the centre, with a ring or two between them, over a
    faint frost: laid over the whole view when the player is shot."""
    c = Canvas(size, size // 2)
    cx, cy = size * 0.42, size * 0.22
    frost = (0.9, 0.95, 1.0, 0.08)
    c.fill(lambda x, y: -1.0, frost)
    rays = []
    for i in range(11):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / 11
        x, y, length = cx, cy, rng.uniform(0.45, 0.8) * size
        points = [(x, y)]
        for _ in range(5):
            a += rng.uniform(-0.35, 0.35)
            x, y = x + math.cos(a) * length / 5, y + math.sin(a) * length / 5
            points.append((x, y))
        rays.append(points)
    line = (1.0, 1.0, 1.0, 0.85)
    shade = (0.05, 0.06, 0.08, 0.45)
    for points in rays:
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            b = (min(x0, x1) - 4, min(y0, y1) - 4, max(x0, x1) + 4, max(y0, y1) + 4)
            c.fill(segment(x0 + 1, y0 + 1, x1 + 1, y1 + 1, 1.2), shade, b)
            c.fill(segment(x0, y0, x1, y1, 0.8), line, b)
    for r in (size * 0.05, size * 0.12):
        c.fill(ring(cx, cy, r, 0.7), (1.0, 1.0, 1.0, 0.6),
               (cx - r - 3, cy - r - 3, cx + r + 3, cy + r + 3))
    return c


def star(size):
    """A five-pointed star, white with a dark rim, tinted by the result panel."""
    c = Canvas(size, size)
    m = size / 2
    points = []
    for i in range(10):
        r = size * (0.46 if i % 2 == 0 else 0.2)
        a = -math.pi / 2 + i * math.pi / 5
        points.append((m + r * math.cos(a), m + 0.04 * size + r * math.sin(a)))
    shape = polygon(points)
    c.fill(lambda x, y: shape(x, y) - 2.0, (0.1, 0.08, 0.05, 0.8))
    c.fill(shape, lambda x, y, d: (1.0, 1.0, 1.0, 1.0) if y < m else (0.86, 0.86, 0.86, 1.0))
    return c


def hit_marker(size):
    """Four short strokes round the centre: the shot broke a bottle."""
    c = Canvas(size, size)
    m, inner, outer = size / 2, size * 0.16, size * 0.44
    for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        x0, y0, x1, y1 = m + sx * inner, m + sy * inner, m + sx * outer, m + sy * outer
        c.fill(segment(x0, y0, x1, y1, size * 0.06), (0.1, 0.1, 0.1, 0.7))
        c.fill(segment(x0, y0, x1, y1, size * 0.035), (1.0, 1.0, 1.0, 1.0))
    return c


def puff(size, rng):
    """A soft, ragged puff of dust: white, its alpha falling off from a hazy middle to nothing at
    the rim, broken up a little by noise so that a few together read as a cloud, not as discs.
    Tinted and faded by the break effect."""
    c = Canvas(size, size)
    m = (size - 1) / 2
    lumps = [(rng.uniform(-0.18, 0.18), rng.uniform(-0.18, 0.18), rng.uniform(0.22, 0.34)) for _ in range(6)]
    for y in range(size):
        for x in range(size):
            u, v = (x - m) / m, (y - m) / m
            a = 0.0
            for lx, ly, lr in lumps:
                d = math.hypot(u - lx, v - ly) / (lr * 2.2)
                a = max(a, math.exp(-3.0 * d * d))
            edge = clamp(1.0 - math.hypot(u, v))
            a *= edge ** 0.6 * rng.uniform(0.85, 1.0)
            c.px[y * size + x] = [1.0, 1.0, 1.0, clamp(a * 0.9)]
    return c


def drop(size):
    """A round drop of liquid: solid in the middle with a soft rim and a bright catch-light."""
    c = Canvas(size, size)
    m = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - m, y - m) / m
            a = clamp((1.0 - d) * 4.0)
            shine = clamp(1.0 - math.hypot(x - m * 0.7, y - m * 0.7) / (m * 0.35))
            g = 0.8 + 0.2 * shine
            c.px[y * size + x] = [g, g, g, a]
    return c


def build(out):
    def put(name, canvas):
        canvas.save(os.path.join(out, name))

    put("ui/btn_fire.png", round_button(256, (1.0, 0.42, 0.3, 1), (0.62, 0.05, 0.03, 1), glyph_crosshair))
    put("ui/btn_alarm_off.png", round_button(128, (1.0, 0.72, 0.3, 1), (0.75, 0.3, 0.05, 1), glyph_bell_off))
    put("ui/btn_scope.png", round_button(128, (0.45, 0.75, 1.0, 1), (0.08, 0.3, 0.65, 1), glyph_scope))
    put("ui/panel_hud.png", panel(256, 96, 40, (0.1, 0.12, 0.16, 0.82), (0.04, 0.05, 0.08, 0.82), (1, 1, 1, 0.35)))
    put("ui/panel_result.png", panel(640, 480, 36, (0.16, 0.2, 0.3, 1.0), (0.07, 0.09, 0.15, 1.0),
                                     (1.0, 0.85, 0.4, 0.9), header=((0.95, 0.6, 0.15, 1.0), 92)))
    put("ui/panel_menu.png", panel(512, 512, 40, (0.12, 0.16, 0.24, 0.9), (0.05, 0.07, 0.12, 0.9), (1, 1, 1, 0.3)))
    put("ui/btn_green.png", pill_button(320, 96, (0.45, 0.85, 0.3, 1), (0.12, 0.5, 0.1, 1)))
    put("ui/btn_orange.png", pill_button(320, 96, (1.0, 0.72, 0.25, 1), (0.82, 0.38, 0.05, 1)))
    put("ui/btn_blue.png", pill_button(320, 96, (0.4, 0.7, 1.0, 1), (0.1, 0.3, 0.7, 1)))
    put("ui/icon_bottle.png", icon_bottle(64))
    put("ui/icon_bullet.png", icon_bullet(64))
    put("ui/icon_timer.png", icon_timer(96))
    put("ui/icon_level.png", icon_flag(96))
    put("ui/icon_trophy.png", icon_trophy(128))
    put("ui/icon_lost.png", icon_skull(128))
    put("ui/hit_marker.png", hit_marker(64))
    put("ui/star.png", star(96))
    put("fx/puff.png", puff(64, random.Random(4242)))
    put("fx/drop.png", drop(32))
    put("ui/cracked_glass.png", cracked_glass(512, random.Random(1515)))
    put("ui/btn_sound_on.png", round_button(128, (0.45, 0.75, 1.0, 1), (0.08, 0.3, 0.65, 1), glyph_speaker))
    put("ui/btn_sound_off.png", round_button(128, (0.6, 0.62, 0.66, 1), (0.25, 0.27, 0.3, 1),
                                             lambda c, x, y, r: glyph_speaker(c, x, y, r, off=True)))
    put("ui/btn_next.png", round_button(128, (1.0, 0.72, 0.3, 1), (0.75, 0.3, 0.05, 1), glyph_arrow))
    put("ui/btn_prev.png", round_button(128, (1.0, 0.72, 0.3, 1), (0.75, 0.3, 0.05, 1),
                                        lambda c, x, y, r: glyph_arrow(c, x, y, r, left=True)))
    put("ui/btn_video.png", round_button(128, (0.5, 0.9, 0.35, 1), (0.1, 0.45, 0.1, 1), glyph_play))
    put("ui/btn_level.png", level_tile(128))
    put("ui/icon_lock.png", icon_lock(128))
    put("ui/icon_star.png", icon_star(96))
    put("ui/weapon_pistol.png", gun(384, 144, 0.42, 0, False))
    put("ui/weapon_rifle2x.png", gun(512, 144, 0.82, 0.18, True))
    put("ui/weapon_rifle4x.png", gun(512, 144, 0.86, 0.26, True))
    put("ui/weapon_rifle8x.png", gun(512, 144, 0.9, 0.34, True))

    rng = random.Random(20261223)
    for name, maker in (("sand", sand), ("grass", grass), ("stone_blocks", stone_blocks),
                        ("rock", rock), ("wood", wood), ("bark", bark)):
        write_png(os.path.join(out, "surfaces", name + ".png"), 128, 128, maker(rng, 128))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "textures"))
    args = parser.parse_args()
    build(os.path.normpath(args.out))


if __name__ == "__main__":
    main()
