"""The scenery every level shares."""

import random

from .entries import box_collider, face_towards, mesh, obj, part, polar
from .materials import M, stone_material


# ---------------------------------------------------------------------------------------------
# Shared scenery: the ground, the player's firing stand, hills, mountains and trees around the
# range. Returns the entry and the boxes near the player that the level checks must see.


def scenery():
    rng = random.Random(4242)
    blockers = []
    children = [
        obj("Ground", (0, 0, 60), None, 40, [mesh("plane", M.ground),
                                              box_collider((10, 0.25, 10), (0, -0.125, 0))]),
        obj("Stand", (0, 0, 0), None, None, None, [
            part("Deck", "box", M.wood, (0, 0.06, -0.2), (3.2, 0.12, 2.6)),
            part("Rail", "box", M.wood_dark, (-1.6, 0.55, -0.2), (0.08, 0.9, 2.4)),
            part("Rail", "box", M.wood_dark, (1.6, 0.55, -0.2), (0.08, 0.9, 2.4)),
        ]),
    ]
    # sandbags across the front of the stand, in two staggered rows
    bags = []
    for row, y in enumerate((0.22, 0.48, 0.74)):
        for i in range(5):
            x = -1.2 + i * 0.6 + (0.3 if row % 2 else 0.0)
            if x > 1.35:
                continue
            bags.append(part("Bag", "capsule", M.sandbag, (x, y, 1.0), (0.28, 0.32, 0.5), (0, 0, 90)))
    children.append(obj("Sandbags", None, None, None, None, bags))
    blockers.append({"id": -1, "centre": (0.0, 0.45, 1.0), "half": (1.45, 0.45, 0.26), "yaw": 0.0})
    # low sandbag walls down both sides of the near range, and a few crates and drums by the stand
    for side in (-1, 1):
        x0 = side * 5.2
        wall_bags = []
        for row, y in enumerate((0.2, 0.46, 0.72)):
            for i in range(6 - row):
                z = 3.0 + i * 0.62 + row * 0.31
                wall_bags.append(part("Bag", "capsule", M.sandbag, (0, y, z), (0.5, 0.32, 0.28), (90, 0, 90)))
        children.append(obj("SideBags", (x0, 0, 0), (0, side * -6, 0), None, None, wall_bags))
        blockers.append({"id": -2, "centre": (x0, 0.45, 4.6), "half": (0.35, 0.45, 1.9), "yaw": side * -6})
    for (x, z, yaw, stack) in ((-4.3, 3.8, 20, 2), (-3.6, 4.7, -10, 1), (4.1, 3.6, 35, 1)):
        crates = [part("Box", "box", M.crate, (0, 0.3 + 0.6 * i, 0), 0.6, (0, i * 11, 0)) for i in range(stack)]
        children.append(obj("Crate", (x, 0, z), (0, yaw, 0), None, None, crates))
        blockers.append({"id": -3, "centre": (x, 0.3 * stack, z), "half": (0.42, 0.3 * stack, 0.42), "yaw": yaw})
    for (x, z) in ((4.5, 4.7), (3.9, 5.3)):
        children.append(obj("Drum", (x, 0, z), None, None, None, [
            part("Drum", "cylinder", M.metal, (0, 0.46, 0), (0.6, 0.46, 0.6)),
            part("Rim", "cylinder", M.rust, (0, 0.8, 0), (0.62, 0.02, 0.62))]))
        blockers.append({"id": -4, "centre": (x, 0.46, z), "half": (0.3, 0.46, 0.3), "yaw": 0.0})
    # an ammunition box on the stand beside the player
    children.append(obj("AmmoBox", (0.95, 0.12, 0.55), (0, 12, 0), None, None, [
        part("Box", "box", M.camo, (0, 0.14, 0), (0.5, 0.28, 0.3)),
        part("Lid", "box", M.gun_black, (0, 0.29, 0), (0.52, 0.03, 0.32)),
    ]))
    # hills all round the front, mountains beyond
    for i in range(15):
        a = -105 + i * 15 + rng.uniform(-5, 5)
        d = rng.uniform(150, 230)
        x, z = polar(d, a)
        children.append(part("Hill", "sphere", M.hill if i % 3 else M.hill_dry, (x, -4, z),
                             (rng.uniform(70, 120), rng.uniform(22, 40), rng.uniform(45, 70)), (0, a + 90, 0)))
    for i in range(7):
        a = -80 + i * 27 + rng.uniform(-6, 6)
        d = rng.uniform(420, 480)
        x, z = polar(d, a)
        children.append(part("Mountain", "sphere", M.mountain, (x, -20, z),
                             (rng.uniform(200, 280), rng.uniform(110, 170), rng.uniform(120, 180)), (0, a, 0)))
    # trees along the sides of the range, well clear of every level's bottles
    for i in range(18):
        side = -1 if i % 2 else 1
        x = side * rng.uniform(20, 55)
        z = rng.uniform(5, 110)
        h = rng.uniform(5, 8)
        r = h * 0.32
        children.append(obj("Tree", (x, 0, z), (0, rng.uniform(0, 360), 0), None, None, [
            part("Trunk", "cylinder", M.bark, (0, h * 0.35, 0), (0.34, h * 0.35, 0.34)),
            part("Crown", "sphere", M.leaves if i % 3 else M.leaves_dry, (0, h * 0.74, 0), (r * 2, r * 1.6, r * 2)),
            part("Crown", "sphere", M.leaves, (r * 0.4, h * 0.88, 0.2), (r * 1.2, r, r * 1.2)),
        ]))
    # tufts of grass and pebbles, so that the sand in front of the player is not bare
    for i in range(70):
        x, z = rng.uniform(-34, 34), rng.uniform(2.5, 60)
        if abs(x) < 1.8 and z < 4:
            continue
        s = rng.uniform(0.7, 1.3)
        children.append(obj("Tuft", (x, 0, z), (0, rng.uniform(0, 360), 0), s, None, [
            part("Blade", "sphere", M.tuft, (0, 0.08, 0), (0.5, 0.22, 0.4)),
            part("Blade", "sphere", M.tuft_dry, (0.2, 0.06, 0.12), (0.34, 0.16, 0.3)),
            part("Blade", "sphere", M.tuft, (-0.16, 0.05, -0.1), (0.3, 0.14, 0.28)),
        ]))
    for i in range(36):
        x, z = rng.uniform(-30, 30), rng.uniform(2.5, 50)
        s = rng.uniform(0.12, 0.35)
        children.append(part("Pebble", "sphere", M.rock, (x, s * 0.25, z), (s * 1.3, s * 0.7, s),
                             (0, rng.uniform(0, 360), 0)))
    # a windmill on the rise to the right, its sails turning in every level
    yaw = face_towards(46.0, 104.0)
    sails = [obj("Sail", None, (0, angle, 0), None, None, [
        part("Spar", "box", M.wood_dark, (0, 0, 2.9), (0.18, 0.1, 5.8)),
        part("Cloth", "box", M.plaster, (0.55, 0.0, 3.4), (0.9, 0.04, 4.4))]) for angle in (0, 90, 180, 270)]
    children.append(obj("Windmill", (46.0, 0, 104.0), (0, yaw, 0), None, None, [
        part("Tower", "cylinder", M.plaster, (0, 6.0, 0), (3.4, 6.0, 3.4)),
        part("Cap", "sphere", M.roof, (0, 12.2, 0), (3.8, 2.8, 3.8)),
        obj("Rotor", (0, 12.3, 1.8), (-90, 0, 0), None, [{"type": "fan", "rotated": 0.8}],
            [part("Hub", "cylinder", M.wood_dark, (0, 0, 0), (0.7, 0.3, 0.7))] + sails),
    ]))
    # a dry-stone field wall far behind every level
    for i in range(9):
        x = -64 + i * 16
        children.append(obj("FieldWall", (x, 0.8, 64 + rng.uniform(-1.5, 1.5)), (0, rng.uniform(-4, 4), 0),
                            (16.2, 1.6, 0.9), [mesh("box", stone_material(16.2, 1.6))]))
    return obj("Scenery", children=children), blockers
