"""The Level builder and the fifteen levels."""

import copy
import json
import math
import os
import random

from .checks import (
    AIM_BEARING, FRESH_OFFSET, GUNMAN_MUZZLE_AIMING, MIN_THREAT, OPENING_HALF_WIDTH, PLAYER_HIGH, PLAYER_LOW, PLAYER_RADIUS,
    SCOPE_BUTTON_BEARING, SHOT_DELAY_CARRIED, SHOT_DELAY_FRESH, SHOT_MARGIN, aim_after, carried_hit_chance, round_mass, seg_seg_distance,
    segment_hits_box, shot_miss, view_angles,
)
from .entries import add, box_collider, face_towards, mesh, obj, part, polar, rotate_y
from .materials import GLASSES, LABELS, M, stone_material
from .people import BODY_HEIGHT, BODY_RADIUS, HEAD_RADIUS, HEAD_Y, LOOKS, person_entry
from .writer import ASSETS, OUT
from .rules import (
    BULLET_REACH, EYE, LOOK_DOWN_LIMIT, LOOK_UP_LIMIT, MIN_BOTTLE_ANGLE, PERSON_MARGIN, RULES, VIEW_MARGIN,
    YAW_LIMIT,
)


# ---------------------------------------------------------------------------------------------
# The gunmen's rounds: the hand-made enemy bullet, made as heavy as its level's flight time needs
# (the gunman's push is the same for all) and living until it has arrived.

_BASE_ROUND = os.path.join(ASSETS, "prefabs", "enemy_bullet.json")


MAX_FLIGHT = 120.0  # seconds: the longest time limit's worth (the content test waits the limit)


def enemy_round(level, gunman, distance, flight):
    """The round of `gunman` of `level`, who stands `distance` metres from the player: from his
    muzzle, ahead of him, to the player's capsule it flies for `flight` seconds."""
    if not 0.3 <= flight <= MAX_FLIGHT:
        raise ValueError("level %d: %s's round flies %.1f s; 0.3 to %.0f s is allowed" % (
            level, gunman, flight, MAX_FLIGHT))
    with open(_BASE_ROUND, encoding="utf-8") as f:
        made = json.load(f)
    made = copy.deepcopy(made)
    made["object"]["name"] = "EnemyRound"
    for c in made["object"]["components"]:
        if c["type"] == "Rigidbody":
            c["mass"] = round_mass(distance - GUNMAN_MUZZLE_AIMING[2] - PLAYER_RADIUS, flight)
        elif c["type"] == "destroyTotime":
            c["Life_timer"] = math.ceil(flight + 3.0)
    path = "prefabs/rounds/level_%d_%s.json" % (level, gunman.lower().replace(" ", "_"))
    OUT.put(path, made)
    return path


# ---------------------------------------------------------------------------------------------
# A level: everything under "L" n, placed in world coordinates (the level objects sit at the
# origin), with the shapes the checks need recorded beside the entries.


GLASS_RADIUS = 0.14  # the bottle mesh's body, a share of its height


def bottle_scale(distance):
    """Bottles grow with distance so that an ordinary player's pistol still hits them: their
    glass looks at least 12 pixels wide at 1280x720 (a degree of the pistol's 60-degree view),
    about 0.45 m tall up close, 1.3 m at 20 m and 2.5 m at 38 m."""
    return max(0.45, 0.066 * distance)


class Support:
    """A flat top that bottles stand on: a table, a crate, a wall, a sill, a post."""

    def __init__(self, level, centre, yaw, half_x, half_z, top, blocker):
        self.level, self.centre, self.yaw = level, centre, yaw
        self.half_x, self.half_z, self.top, self.blocker = half_x, half_z, top, blocker

    def point(self, u, v=0.0):
        """u, v: -1..1 across the top's width and depth."""
        off = rotate_y((u * self.half_x, 0.0, v * self.half_z), self.yaw)
        return (self.centre[0] + off[0], self.top, self.centre[2] + off[2])

    def bottles(self, count, scale=None, inset=0.18, glass=None, jitter=0.25):
        rng = self.level.rng
        placed = []
        for i in range(count):
            u = 0.0 if count == 1 else -1.0 + 2.0 * i / (count - 1)
            u *= max(0.0, 1.0 - inset / max(self.half_x, 1e-6))
            v = rng.uniform(-jitter, jitter) if self.half_z > 0.2 else 0.0
            p = self.point(u, v)
            placed.append(self.level.bottle(p, scale, self.blocker, glass))
        return placed


class Level:
    def __init__(self, n, title):
        self.n = n
        self.title = title
        self.rng = random.Random(7000 + n)
        self.entries = []
        self.bottle_list = []    # dicts: name, centre, radius, support, scale
        self.people = []         # dicts: name, x, y, z, gunman
        self.blockers = []       # dicts: id, centre, half, yaw
        self.props = []
        self.counts = {}
        self.ground = M.yard
        self.bottle_growth = 1.0  # bottles this much larger than bottle_scale gives: quicker to aim at
        self.stone = 0           # things tagged "StoneMate": every level has stone behind its people

    # -- bookkeeping
    def next(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return "%s %d" % (kind, self.counts[kind])

    def block(self, centre, half, yaw=0.0):
        bid = len(self.blockers)
        self.blockers.append({"id": bid, "centre": centre, "half": half, "yaw": yaw})
        return bid

    def prop(self, label):
        if label not in self.props:
            self.props.append(label)

    # -- bottles and people
    def bottle(self, top_point, scale=None, support=None, glass_mat=None):
        x, y, z = top_point
        if scale is None:
            scale = bottle_scale(math.hypot(x, z)) * self.bottle_growth
        rng = self.rng
        name = self.next("Bottle")
        glass_mat = glass_mat or GLASSES[rng.randrange(len(GLASSES))]
        centre = (x, y + 0.5 * scale, z)
        children = []
        if glass_mat != M.glass_clear and rng.random() < 0.85:
            children.append(part("Label", "cylinder", LABELS[rng.randrange(len(LABELS))], (0, -0.19, 0),
                                 (0.29, 0.13, 0.29)))
        if glass_mat == M.glass_clear:
            # clear glass nearly vanishes against stone: dark bands at the foot, the shoulder
            # and the lip draw its outline
            children += [part("RimFoot", "cylinder", M.glass_rim, (0, -0.47, 0), (0.3, 0.025, 0.3)),
                         part("RimShoulder", "cylinder", M.glass_rim, (0, 0.02, 0), (0.295, 0.02, 0.295)),
                         part("RimLip", "cylinder", M.glass_rim, (0, 0.452, 0), (0.122, 0.02, 0.122))]
        if glass_mat in (M.glass_green, M.glass_brown) and rng.random() < 0.6:
            children.append(part("Cap", "cylinder", M.bottle_cap, (0, 0.478, 0), (0.12, 0.012, 0.12)))
        entry = {"template": "prefabs/bottle.json", "name": name,
                 "transform": {"position": list(centre), "rotation": [0, rng.uniform(0, 360), 0],
                               "scale": [scale, scale, scale]},
                 "fields": {"MeshRenderer": {"material": glass_mat}, "CapsuleCollider": {"radius": 0.17}}}
        if children:
            entry["children"] = children
        self.entries.append(entry)
        self.bottle_list.append({"name": name, "centre": centre, "radius": 0.17 * scale, "support": support,
                                 "scale": scale})
        return centre

    def person(self, x, z, look=None, yaw=None, gunman=False, y=0.0, facing=None, flight=None):
        name = self.next("Gunman" if gunman else "Person")
        if look is None:
            look = LOOKS[(len(self.people) + self.n * 3) % len(LOOKS)]
        if yaw is None:
            tx, tz = facing if facing else (0.0, 0.0)
            yaw = face_towards(x, z, tx, tz) + self.rng.uniform(-8, 8)
        round_template = "prefabs/enemy_bullet.json"
        if gunman:
            round_template = enemy_round(self.n, name, math.hypot(x, z), flight)
        self.entries.append(person_entry(name, (x, y, z), yaw, look, gunman, round_template))
        self.people.append({"name": name, "x": x, "y": y, "z": z, "gunman": gunman,
                            "stout": look.get("stout", 1.0), "flight": flight})

    def gunman(self, distance, lands, bearing=AIM_BEARING, y=0.0, look=None):
        """A gunman `distance` metres out at `bearing` degrees right of the view's centre (near
        AIM_BEARING he faces the player for most draws of the aim point, see checks.py), whose
        round reaches the player when a share `lands` of the level's time limit has gone (his
        shot comes after the delay levels 1 to 3 leave; the round flies the rest): the clock is
        what presses, and the round is the clock seen coming."""
        flight = lands * RULES[self.n][0] - SHOT_DELAY_CARRIED
        x, z = polar(distance, bearing)
        self.nest(x, z, y)
        self.person(x, z, look=look, gunman=True, y=y, flight=flight)

    def nest(self, x, z, y=0.0):
        """A low wall of sandbags a step in front of a gunman, facing the player: cover to his
        waist, under his line of fire."""
        yaw = face_towards(x, z)
        centre = add((x, y, z), rotate_y((0.0, 0.0, 0.85), yaw))
        bags = []
        for row, (height, count) in enumerate(((0.16, 4), (0.42, 4), (0.68, 3))):
            for i in range(count):
                u = (i - (count - 1) / 2) * 0.56 + (0.0 if row % 2 == 0 else 0.08)
                bags.append(part("Bag", "capsule", M.sandbag, (u, height, 0.06 * abs(u)), (0.26, 0.3, 0.46),
                                 (0, -8 * u, 90)))
        self.entries.append(obj(self.next("Sandbags"), centre, (0, yaw, 0), None, None, bags))
        self.block((centre[0], y + 0.42, centre[2]), (1.15, 0.42, 0.3), yaw)
        self.prop("sandbags")

    # -- supports
    def table(self, x, z, width=2.4, depth=0.8, height=0.9, yaw=None, cloth=None):
        if yaw is None:
            yaw = face_towards(0, 0, x, z)
        name = self.next("Table")
        legs = []
        for sx in (-1, 1):
            for sz in (-1, 1):
                legs.append(part("Leg", "box", M.wood_dark, (sx * (width / 2 - 0.1), (height - 0.06) / 2,
                                                              sz * (depth / 2 - 0.1)), (0.08, height - 0.06, 0.08)))
        top = [part("Top", "box", M.wood, (0, height - 0.03, 0), (width, 0.06, depth))]
        if cloth:
            top.append(part("Cloth", "box", cloth, (0, height - 0.16, -depth / 2 - 0.005), (width * 0.96, 0.24, 0.01)))
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, top + legs))
        bid = self.block((x, height - 0.03, z), (width / 2, 0.03, depth / 2), yaw)
        self.prop("tables")
        return Support(self, (x, 0, z), yaw, width / 2, depth / 2, height, bid)

    def crate(self, x, z, size=0.7, yaw=None, stack=1, y=0.0):
        if yaw is None:
            yaw = face_towards(0, 0, x, z) + self.rng.uniform(-15, 15)
        name = self.next("Crate")
        boxes = []
        for i in range(stack):
            turn = self.rng.uniform(-8, 8) if i else 0.0
            boxes.append(part("Box", "box", M.crate, (0, size * (i + 0.5), 0), (size, size, size), (0, turn, 0)))
            boxes.append(part("Band", "box", M.wood_dark, (0, size * (i + 0.5), 0), (size * 1.02, size * 0.12, size * 1.02),
                              (0, turn, 0)))
        self.entries.append(obj(name, (x, y, z), (0, yaw, 0), None,
                                [box_collider((size, size * stack, size), (0, size * stack / 2, 0))], boxes))
        bid = self.block((x, y + size * stack / 2, z), (size / 2, size * stack / 2, size / 2), yaw)
        self.prop("crates")
        return Support(self, (x, y, z), yaw, size / 2 * 0.8, size / 2 * 0.8, y + size * stack, bid)

    def barrel(self, x, z, red=False):
        name = self.next("Barrel")
        mat = M.metal_red if red else M.metal
        self.entries.append(obj(name, (x, 0, z), (0, self.rng.uniform(0, 360), 0), None,
                                [{"type": "CapsuleCollider", "center": [0, 0.46, 0], "radius": 0.3, "height": 0.92}], [
            part("Drum", "cylinder", mat, (0, 0.46, 0), (0.6, 0.46, 0.6)),
            part("RimTop", "cylinder", M.rust, (0, 0.8, 0), (0.62, 0.02, 0.62)),
            part("RimLow", "cylinder", M.rust, (0, 0.15, 0), (0.62, 0.02, 0.62)),
        ]))
        bid = self.block((x, 0.46, z), (0.3, 0.46, 0.3))
        self.prop("barrels")
        return Support(self, (x, 0, z), 0.0, 0.12, 0.12, 0.92, bid)

    def wall(self, x, z, width, height, depth=0.5, yaw=None, y=0.0, cap=True):
        """A stone wall: "StoneMate", so the player's bullets stop at it."""
        if yaw is None:
            yaw = face_towards(0, 0, x, z)
        name = self.next("Wall")
        children = []
        if cap:
            children.append(part("Coping", "box", M.rock, (0, height + 0.04, 0), (width + 0.08, 0.08, depth + 0.1)))
        entry = obj(name, (x, y, z), (0, yaw, 0), None, None, [
            obj("Stone", (0, height / 2, 0), None, (width, height, depth),
                [mesh("box", stone_material(width, height)), box_collider()], tag="StoneMate")] + children)
        self.entries.append(entry)
        self.stone += 1
        top = y + height + (0.08 if cap else 0.0)
        bid = self.block((x, (y + top) / 2, z), (width / 2, (top - y) / 2, depth / 2), yaw)
        self.prop("stone walls")
        return Support(self, (x, y, z), yaw, width / 2, depth / 2, top, bid)

    def rock(self, x, z, sx, sy, sz, yaw=None, red=False, slab=False):
        """A boulder ("StoneMate"); with a slab, a flat stone on top that bottles stand on."""
        if yaw is None:
            yaw = self.rng.uniform(0, 360)
        name = self.next("Rock")
        mat = M.rock_red if red else M.rock
        children = [obj("Boulder", (0, sy * 0.42, 0), (self.rng.uniform(-8, 8), 0, self.rng.uniform(-8, 8)),
                        (sx, sy, sz), [mesh("sphere", mat), box_collider((0.8, 0.85, 0.8))], tag="StoneMate")]
        top = sy * 0.42 + sy * 0.42
        if slab:
            children.append(obj("Slab", (0, top, 0), None, (sx * 0.62, 0.12, sz * 0.62),
                                [mesh("box", M.rock), box_collider()], tag="StoneMate"))
            top += 0.06
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, children))
        self.stone += 1
        bid = self.block((x, top / 2, z), (sx * 0.4, top / 2, sz * 0.4), yaw)
        self.prop("rocks")
        return Support(self, (x, 0, z), yaw, sx * 0.22, sz * 0.22, top, bid)

    def post(self, x, z, height=1.2):
        name = self.next("Post")
        self.entries.append(obj(name, (x, 0, z), None, None, None, [
            part("Pole", "cylinder", M.wood_dark, (0, height / 2, 0), (0.16, height / 2, 0.16)),
            part("Top", "cylinder", M.wood, (0, height - 0.02, 0), (0.22, 0.02, 0.22)),
        ]))
        bid = self.block((x, height / 2, z), (0.11, height / 2, 0.11))
        self.prop("fence posts")
        return Support(self, (x, 0, z), 0.0, 0.0, 0.0, height, bid)

    def rail(self, x0, z0, x1, z1, height=0.9):
        mid = ((x0 + x1) / 2, (z0 + z1) / 2)
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0)) - 90.0
        name = self.next("Rail")
        self.entries.append(obj(name, (mid[0], 0, mid[1]), (0, yaw, 0), None, None, [
            part("Upper", "box", M.wood, (0, height - 0.1, 0), (length, 0.09, 0.05)),
            part("Lower", "box", M.wood, (0, height * 0.45, 0), (length, 0.09, 0.05)),
        ]))
        for y in (height - 0.1, height * 0.45):
            self.block((mid[0], y, mid[1]), (length / 2, 0.045, 0.025), yaw)

    def sill_house(self, x, z, width, depth, height, windows, yaw=None, door=True):
        """A stone house facing the player, with window sills that bottles stand on. `windows`:
        (u, height above ground) pairs, u -1..1 across the front."""
        if yaw is None:
            yaw = face_towards(0, 0, x, z)
        name = self.next("House")
        front = -depth / 2
        roof_h = width * 0.28
        pitch = math.degrees(math.atan2(roof_h, width / 2))
        run = math.hypot(width / 2, roof_h)
        slope = run + 0.45  # the slopes meet at the ridge and hang over the eaves
        eave_x = (width / 2) * (slope / 2) / run
        eave_y = roof_h - roof_h * (slope / 2) / run + 0.07
        children = [
            obj("Walls", (0, height / 2, 0), None, (width, height, depth),
                [mesh("box", stone_material(width, height)), box_collider()], tag="StoneMate"),
            obj("Roof", (0, height, 0), (0, 0, 0), None, None, [
                part("SlopeL", "box", M.roof, (-eave_x, eave_y, 0), (slope, 0.12, depth + 0.5), (0, 0, pitch)),
                part("SlopeR", "box", M.roof, (eave_x, eave_y, 0), (slope, 0.12, depth + 0.5), (0, 0, -pitch)),
                # a box turned half a right angle inside a squashed parent: a triangle above the walls
                obj("Gable", (0, 0, 0), None, (width / 2 / 0.7071, roof_h / 0.7071, depth - 0.05), None,
                    [part("Face", "box", M.plaster, (0, 0, 0), 1.0, (0, 0, 45))]),
            ]),
        ]
        sills = []
        for i, (u, h) in enumerate(windows):
            wx = u * (width / 2 - 0.7)
            children.append(part("Window", "box", M.window_dark, (wx, h + 0.45, front - 0.01), (0.8, 0.9, 0.04)))
            children.append(part("Shutter", "box", M.wood_dark, (wx - 0.6, h + 0.45, front - 0.03), (0.38, 0.95, 0.04)))
            children.append(part("Shutter", "box", M.wood_dark, (wx + 0.6, h + 0.45, front - 0.03), (0.38, 0.95, 0.04)))
            children.append(part("Sill", "box", M.rock, (wx, h - 0.04, front - 0.14), (1.0, 0.08, 0.32)))
            sills.append((wx, h))
        if door:
            children.append(part("Door", "box", M.wood_dark, (0, 1.05, front - 0.02), (1.0, 2.1, 0.06)))
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, children))
        self.stone += 1
        self.block((x, height / 2, z), (width / 2, height / 2, depth / 2), yaw)
        self.prop("houses")
        out = []
        for wx, h in sills:
            c = add((x, 0, z), rotate_y((wx, 0, front - 0.14), yaw))
            bid = self.block((c[0], h - 0.04, c[2]), (0.5, 0.04, 0.16), yaw)
            out.append(Support(self, (c[0], 0, c[2]), yaw, 0.34, 0.06, h, bid))
        return out

    def tower(self, x, z, width, height, yaw=None):
        """A square stone watchtower with battlements; bottles stand on its merlons."""
        if yaw is None:
            yaw = face_towards(0, 0, x, z)
        name = self.next("Tower")
        m = width / 4
        children = [obj("Body", (0, height / 2, 0), None, (width, height, width),
                        [mesh("box", stone_material(width, height)), box_collider()], tag="StoneMate"),
                    part("Slit", "box", M.window_dark, (0, height * 0.6, -width / 2 - 0.01), (0.25, 0.9, 0.04))]
        for i in (-1, 1):
            children.append(obj("Merlon", (i * (width / 2 - m / 2), height + 0.3, -width / 2 + m / 2), None,
                                (m, 0.6, m), [mesh("box", M.rock), box_collider()], tag="StoneMate"))
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, children))
        self.stone += 1
        self.block((x, height / 2, z), (width / 2, height / 2, width / 2), yaw)
        self.prop("towers")
        out = []
        for i in (-1, 1):
            c = add((x, 0, z), rotate_y((i * (width / 2 - m / 2), 0, -width / 2 + m / 2), yaw))
            bid = self.block((c[0], height + 0.3, c[2]), (m / 2, 0.3, m / 2), yaw)
            out.append(Support(self, (c[0], 0, c[2]), yaw, m * 0.2, m * 0.2, height + 0.6, bid))
        return out

    def stall(self, x, z, width=2.6, awning=None, yaw=None):
        """A market stall: a counter that bottles stand on under a striped awning."""
        if yaw is None:
            yaw = face_towards(0, 0, x, z)
        awning = awning or M.cloth_canvas
        name = self.next("Stall")
        d = 1.0
        children = [part("Counter", "box", M.wood, (0, 0.5, 0), (width, 1.0, d)),
                    part("Front", "box", M.wood_dark, (0, 0.45, -d / 2 - 0.01), (width * 0.98, 0.8, 0.02))]
        for sx in (-1, 1):
            children.append(part("Pole", "cylinder", M.wood_dark, (sx * width / 2, 1.25, d / 2 + 0.4), (0.09, 1.25, 0.09)))
            children.append(part("Pole", "cylinder", M.wood_dark, (sx * width / 2, 1.1, -d / 2 - 0.1), (0.09, 1.1, 0.09)))
        children.append(part("Awning", "box", awning, (0, 2.35, 0.2), (width + 0.3, 0.06, d + 1.0), (-12, 0, 0)))
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, children))
        bid = self.block((x, 0.5, z), (width / 2, 0.5, d / 2), yaw)
        a = add((x, 0, z), rotate_y((0, 0, 0.2), yaw))
        self.block((a[0], 2.35, a[2]), ((width + 0.3) / 2, 0.2, (d + 1.0) / 2), yaw)
        self.prop("market stalls")
        return Support(self, (x, 0, z), yaw, width / 2, d / 2 * 0.6, 1.0, bid)

    # -- scenery without supports
    def tree(self, x, z, height=5.0, dry=False):
        name = self.next("Tree")
        leaves = M.leaves_dry if dry else M.leaves
        r = height * 0.32
        self.entries.append(obj(name, (x, 0, z), (0, self.rng.uniform(0, 360), 0), None, None, [
            part("Trunk", "cylinder", M.bark, (0, height * 0.35, 0), (0.32, height * 0.35, 0.32)),
            part("Crown", "sphere", leaves, (0, height * 0.72, 0), (r * 2, r * 1.6, r * 2)),
            part("Crown", "sphere", leaves, (r * 0.5, height * 0.86, r * 0.2), (r * 1.3, r * 1.1, r * 1.3)),
            part("Crown", "sphere", leaves, (-r * 0.45, height * 0.62, -r * 0.3), (r * 1.4, r * 1.1, r * 1.4)),
        ]))
        self.block((x, height * 0.35, z), (0.16, height * 0.35, 0.16))
        self.block((x, height * 0.75, z), (r, r * 0.8, r))
        self.prop("trees")

    def hay(self, x, z, yaw=None):
        name = self.next("Hay")
        if yaw is None:
            yaw = self.rng.uniform(0, 360)
        self.entries.append(obj(name, (x, 0.55, z), (0, yaw, 90), (1.1, 0.6, 1.1), [mesh("cylinder", M.hay)]))
        self.block((x, 0.55, z), (0.6, 0.55, 0.6), yaw)
        self.prop("hay bales")

    def windmill(self, x, z, height=9.0, speed=1.2):
        """A windmill whose sails turn ("fan": its rotor spins about the rotor's own axis)."""
        name = self.next("Windmill")
        yaw = face_towards(x, z)
        blades = []
        for angle in (0, 90, 180, 270):
            blades.append(obj("Sail", None, (0, angle, 0), None, None, [
                part("Spar", "box", M.wood_dark, (0, 0, 2.2), (0.14, 0.08, 4.4)),
                part("Cloth", "box", M.plaster, (0.42, 0.0, 2.6), (0.7, 0.03, 3.4)),
            ]))
        rotor = obj("Rotor", (0, height + 0.3, 1.35), (-90, 0, 0), None,
                    [{"type": "fan", "rotated": speed}],
                    [part("Hub", "cylinder", M.wood_dark, (0, 0, 0), (0.5, 0.25, 0.5))] + blades)
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, [
            part("Tower", "cylinder", M.plaster, (0, height / 2, 0), (2.6, height / 2, 2.6)),
            part("Cap", "sphere", M.roof, (0, height + 0.2, 0), (2.9, 2.2, 2.9)),
            part("Door", "box", M.wood_dark, (0, 1.0, 1.29), (0.9, 2.0, 0.06)),
            rotor,
        ]))
        self.block((x, height / 2, z), (1.3, height / 2, 1.3))
        self.prop("windmill (fan)")

    def target_board(self, x, z, yaw=None):
        if yaw is None:
            yaw = face_towards(0, 0, x, z)
        name = self.next("Target")
        rings = []
        for i, r in enumerate((0.9, 0.7, 0.5, 0.3, 0.12)):
            rings.append(part("Ring", "cylinder", M.target_red if i % 2 == 0 else M.target_white,
                              (0, 1.3, -0.04 - i * 0.006), (r, 0.01, r), (90, 0, 0)))
        self.entries.append(obj(name, (x, 0, z), (0, yaw, 0), None, None, [
            part("Leg", "box", M.wood_dark, (-0.35, 0.65, 0.1), (0.08, 1.4, 0.08), (-10, 0, 0)),
            part("Leg", "box", M.wood_dark, (0.35, 0.65, 0.1), (0.08, 1.4, 0.08), (-10, 0, 0)),
        ] + rings))
        self.block((x, 1.3, z), (0.45, 0.45, 0.05), yaw)
        self.prop("target board")

    def rubble(self, x, z, count=7):
        """Loose stones heaped against a wall; a small blast ("RBExplosion") scatters them as
        the level opens, as if the wall had just been hit."""
        name = self.next("Rubble")
        stones = []
        for i in range(count):
            a = i * 2.4
            r = 0.35 + 0.12 * (i % 3)
            s = 0.22 + 0.06 * (i % 4)
            stones.append(obj("Stone", (math.cos(a) * r, 0.25 + 0.18 * (i % 3), math.sin(a) * r * 0.6),
                              (self.rng.uniform(0, 40), self.rng.uniform(0, 360), 0), (s, s * 0.8, s),
                              [mesh("box", M.rock), box_collider(),
                               {"type": "Rigidbody", "mass": 6.0}], tag="StoneMate"))
        stones.append(obj("BlastPoint", (0.1, 0.05, 0.5)))
        self.entries.append(obj(name, (x, 0, z), None, None,
                                [{"type": "RBExplosion", "radius": 2.0, "power": 6.0, "posTrans": "@./BlastPoint"}],
                                stones))
        self.prop("rubble (RBExplosion)")

    # -- the checks
    def check(self, shared_blockers):
        need = RULES[self.n][1]
        problems = []
        safe = []
        people_shapes = []
        for p in self.people:
            base = (p["x"], p["y"] + BODY_RADIUS, p["z"])
            top = (p["x"], p["y"] + BODY_HEIGHT - BODY_RADIUS, p["z"])
            head = (p["x"], p["y"] + HEAD_Y, p["z"])
            people_shapes.append((p["name"], base, top, head))
        blockers = self.blockers + shared_blockers
        for b in self.bottle_list:
            yaw, elevation, distance = view_angles(b["centre"])
            reach = (abs(yaw) <= YAW_LIMIT - VIEW_MARGIN and elevation <= LOOK_UP_LIMIT - VIEW_MARGIN
                     and elevation >= -(LOOK_DOWN_LIMIT - VIEW_MARGIN))
            if not reach:
                problems.append("%s is out of the view's reach (yaw %.1f, elevation %.1f)" % (b["name"], yaw, elevation))
                continue
            width = math.degrees(2 * math.atan(GLASS_RADIUS * b["scale"] / distance))
            if width < MIN_BOTTLE_ANGLE:
                problems.append("%s looks too small to hit (%.2f degrees)" % (b["name"], width))
            end = b["centre"]
            clear = True
            # The bullet that breaks a bottle flies on (only stone stops it): nobody may stand
            # behind it either.
            ahead = [e - s for s, e in zip(EYE, end)]
            far = tuple(e + v * BULLET_REACH / math.sqrt(sum(a * a for a in ahead)) for e, v in zip(end, ahead))
            for name, base, top, head in people_shapes:
                body = seg_seg_distance(EYE, far, base, top) - BODY_RADIUS
                skull = seg_seg_distance(EYE, far, head, head) - HEAD_RADIUS
                if min(body, skull) < PERSON_MARGIN + b["radius"]:
                    clear = False
            # another bottle in the way would break first
            for other in self.bottle_list:
                if other is b:
                    continue
                oc, half = other["centre"], 0.5 * other["scale"]
                if seg_seg_distance(EYE, end, (oc[0], oc[1] - half, oc[2]), (oc[0], oc[1] + half, oc[2])) \
                        < other["radius"] + 0.03 and math.dist(EYE, oc) < math.dist(EYE, end):
                    clear = False
            # the line stops short of the bottle by its radius, so its own support never counts
            d = [e - s for s, e in zip(EYE, end)]
            length = math.sqrt(sum(v * v for v in d))
            short = tuple(s + v * (1.0 - b["radius"] / length) for s, v in zip(EYE, d))
            for blk in blockers:
                if blk["id"] == b["support"] and blk in self.blockers:
                    continue
                if segment_hits_box(EYE, short, blk["centre"], blk["half"], blk["yaw"], 0.01):
                    clear = False
                    break
            b["yaw"], b["elevation"], b["distance"], b["clear"] = yaw, elevation, distance, clear
            if clear:
                safe.append(b)
        # people must not stand in a bottle
        for p in self.people:
            for b in self.bottle_list:
                if math.hypot(p["x"] - b["centre"][0], p["z"] - b["centre"][2]) < BODY_RADIUS + b["radius"] + 0.05 \
                        and b["centre"][1] < p["y"] + BODY_HEIGHT + 0.3:
                    problems.append("%s stands in %s" % (p["name"], b["name"]))
        if len(safe) < need:
            problems.append("only %d bottles have a clear shot, %d needed" % (len(safe), need))
        else:
            self.keep_bottles(safe[:need])
            safe = safe[:need]
        if not self.stone:
            problems.append("no stone: the bullets that miss need something to stop at")
        problems += self.check_gunmen(people_shapes, blockers)
        self.safe = safe
        return problems

    def keep_bottles(self, kept):
        """Places only `kept`, so that the bottle counter's total is the level's goal: the
        bottles without a clear shot go, then the last placed beyond the goal."""
        names = {b["name"] for b in kept}
        gone = {b["name"] for b in self.bottle_list} - names
        self.entries = [e for e in self.entries if e.get("name") not in gone]
        self.bottle_list = [b for b in self.bottle_list if b["name"] in names]

    def check_gunmen(self, people_shapes, blockers):
        """The gunman who fires (the first in the scene: every gunman's wait ends in the same
        frame, and one due shot is taken once) must hit a player who is still there when it
        comes, with his line of fire open: no wall he would shoot through, no person in it."""
        gunmen = [p for p in self.people if p["gunman"]]
        self.threat = None
        if not gunmen:
            return []
        problems = []
        shooter = gunmen[0]
        fresh = aim_after(len(gunmen), FRESH_OFFSET)
        miss, muzzle = shot_miss(shooter, fresh)
        if miss is None or miss > PLAYER_RADIUS - SHOT_MARGIN:
            problems.append("%s's shot misses the player (%s)" % (
                shooter["name"], "he faces away" if miss is None else "%.2f m off" % miss))
        if not PLAYER_LOW <= muzzle[1] <= PLAYER_HIGH:
            problems.append("%s's muzzle is %.2f m up, out of the player's reach" % (shooter["name"], muzzle[1]))
        target = (0.0, muzzle[1], 0.0)
        for blk in blockers:
            if segment_hits_box(muzzle, target, blk["centre"], blk["half"], blk["yaw"], 0.02):
                problems.append("%s fires through something in his way" % shooter["name"])
                break
        for name, base, top, head in people_shapes:
            if name == shooter["name"]:
                continue
            if seg_seg_distance(muzzle, target, base, head) < BODY_RADIUS + 0.15:
                problems.append("%s stands in %s's line of fire" % (name, shooter["name"]))
        self.threat = carried_hit_chance(shooter, len(gunmen))
        if self.threat < MIN_THREAT:
            problems.append("%s hits an idle player in only %.0f%% of draws, %.0f%% needed" % (
                shooter["name"], 100 * self.threat, 100 * MIN_THREAT))
        self.arrival = SHOT_DELAY_CARRIED + shooter["flight"]
        if SHOT_DELAY_FRESH + shooter["flight"] > RULES[self.n][0] - 0.25:
            problems.append("%s's round lands %.1f s into a level played first after a start, past its %d s" % (
                shooter["name"], SHOT_DELAY_FRESH + shooter["flight"], RULES[self.n][0]))
        for g in gunmen:
            yaw, elevation, distance = view_angles((g["x"], g["y"] + HEAD_Y, g["z"]))
            if abs(yaw) > OPENING_HALF_WIDTH - 4.0 or abs(elevation) > 26.0:
                problems.append("%s is out of the opening view (yaw %.1f)" % (g["name"], yaw))
            # his right side, a little past his shoulder, clear of the scope button at 4:3
            right = yaw + math.degrees(math.atan2(2.0 * BODY_RADIUS, distance))
            if right > SCOPE_BUTTON_BEARING - 1.0:
                problems.append("%s stands behind the scope button on a 4:3 screen (%.1f of %.1f degrees)" % (
                    g["name"], right, SCOPE_BUTTON_BEARING - 1.0))
            chest = (g["x"], g["y"] + 1.2, g["z"])
            for blk in blockers:
                if segment_hits_box(EYE, chest, blk["centre"], blk["half"], blk["yaw"], 0.0):
                    problems.append("%s is hidden from the player" % g["name"])
                    break
        return problems

    def summary(self):
        ds = [b["distance"] for b in self.bottle_list if "distance" in b]
        return {
            "threat": self.threat, "arrival": getattr(self, "arrival", None),
            "level": self.n, "title": self.title, "distance": (min(ds), max(ds)),
            "placed": len(self.bottle_list), "clear": len(self.safe), "needed": RULES[self.n][1],
            "people": len(self.people), "gunmen": sum(1 for p in self.people if p["gunman"]),
            "props": ", ".join(self.props),
        }

    def entry(self):
        """"Level" n holding "L" n (inactive until the level starts), with a patch of trodden
        ground under the level's things."""
        xs = [b["centre"][0] for b in self.bottle_list] + [p["x"] for p in self.people]
        zs = [b["centre"][2] for b in self.bottle_list] + [p["z"] for p in self.people]
        x0, x1 = min(xs) - 3.5, max(xs) + 3.5
        z0, z1 = min(zs) - 3.0, max(zs) + 4.0
        # a flat disc, so the patch has no hard corners
        patch = part("Ground", "cylinder", self.ground, ((x0 + x1) / 2, 0.02, (z0 + z1) / 2),
                     ((x1 - x0) * 1.25, 0.01, (z1 - z0) * 1.3))
        return obj("Level%d" % self.n, None, None, None, None,
                   [obj("L%d" % self.n, None, None, None, None, [patch] + self.entries, active=False)])


# ---------------------------------------------------------------------------------------------
# The fifteen levels. Distances grow from about 8 m to about 38 m; later levels spread wider,
# put bottles high up and close to people, and hide people behind cover. From level 4 on one or
# two of the people are gunmen.


def level_1():
    L = Level(1, "Backyard range")
    L.table(0, 8.0, width=3.8).bottles(8)
    L.wall(0, 10.6, 10.0, 2.4, depth=0.6)
    L.target_board(2.6, 10.1)
    L.person(-3.9, 9.2)
    L.person(4.0, 9.7)
    L.crate(-5.3, 10.0, stack=2)
    L.crate(-4.6, 9.9)
    L.barrel(5.4, 9.4, red=True)
    L.tree(-8.5, 14.0)
    L.tree(8.8, 13.0, 6.0)
    return L


def level_2():
    L = Level(2, "Two tables")
    L.table(-2.4, 9.5, width=2.4).bottles(4)
    L.table(2.5, 10.7, width=2.4).bottles(4)
    L.person(0.9, 12.0)
    L.person(-5.6, 12.2)
    L.wall(0, 13.6, 14.0, 2.6, depth=0.6)
    L.crate(5.9, 11.6, stack=2)
    L.barrel(-6.6, 11.0)
    L.barrel(-7.3, 11.6, red=True)
    L.hay(7.6, 12.4)
    L.tree(-10.0, 17.0, 6.0)
    L.tree(10.5, 18.0)
    return L


def level_3():
    L = Level(3, "The low wall")
    L.wall(0.4, 12.3, 6.0, 1.1, depth=0.5).bottles(5)
    L.barrel(-4.1, 11.2).bottles(1)
    L.barrel(-3.3, 11.9).bottles(1)
    L.barrel(4.7, 11.6, red=True).bottles(1)
    L.person(1.3, 13.5)
    L.person(-6.3, 12.9)
    L.sill_house(-2.5, 21.0, 9.0, 5.0, 3.2, [(-0.7, 1.0), (0.7, 1.0)])
    L.tree(5.5, 19.0, 6.5)
    L.tree(-9.0, 16.0)
    L.tree(8.5, 15.0, 5.5, dry=True)
    L.crate(6.6, 13.2)
    return L


def level_4():
    L = Level(4, "Crate yard")
    L.crate(-3.2, 13.4, stack=2).bottles(2)
    L.crate(-0.6, 14.6).bottles(2)
    L.crate(2.2, 13.8, stack=3).bottles(1)
    L.table(4.8, 14.9, width=2.0).bottles(3)
    L.crate(-5.7, 14.2).bottles(1)
    L.person(-1.9, 15.8)
    L.person(1.1, 16.3)
    L.gunman(17.5, 0.82)
    L.person(-7.6, 16.2)
    L.wall(0, 18.8, 18.0, 2.8, depth=0.6)
    L.barrel(-4.4, 16.8)
    L.barrel(3.7, 17.0, red=True)
    L.tree(-11.0, 20.0, 6.0)
    return L


def level_5():
    L = Level(5, "Farm fence")
    L.ground = M.grass
    L.bottle_growth = 1.5  # eleven bottles in 33 s: large ones
    xs = [-6.0, -4.0, -2.0, 0.0, 2.0, 4.0, 6.0]
    zs = [15.2, 15.5, 15.7, 15.8, 15.7, 15.5, 15.2]
    for x, z in zip(xs, zs):
        # the last post stands before the gunman: it keeps no bottle
        post = L.post(x, z)
        if x < 6.0:
            post.bottles(1)
    for i in range(len(xs) - 1):
        L.rail(xs[i], zs[i], xs[i + 1], zs[i + 1])
    L.table(-3.5, 17.8, width=2.4).bottles(2)
    L.crate(-11.6, 19.6).bottles(1)
    L.crate(4.6, 17.4, stack=2).bottles(1)
    L.barrel(-7.6, 16.6).bottles(1)
    L.barrel(7.9, 16.9).bottles(1)
    L.crate(-9.4, 18.2).bottles(1)
    L.crate(0.8, 17.3).bottles(1)
    L.person(-1.0, 18.2)
    L.person(3.4, 19.6)
    L.gunman(19.5, 0.87)
    L.hay(-5.8, 20.5)
    L.hay(5.6, 21.2)
    L.hay(-1.5, 22.0)
    L.sill_house(3.0, 28.0, 9.0, 6.0, 3.6, [(-0.7, 1.1), (0.7, 1.1)])
    L.windmill(-22.0, 46.0)
    L.tree(-12.0, 24.0, 6.5)
    L.tree(13.0, 26.0, 6.0)
    return L


def level_6():
    L = Level(6, "Ruins")
    L.wall(-4.6, 17.5, 3.0, 1.6, depth=0.6).bottles(2)
    L.wall(-0.5, 18.9, 2.2, 2.4, depth=0.6).bottles(2)
    L.wall(3.3, 17.8, 2.6, 1.2, depth=0.6).bottles(2)
    L.rock(9.6, 15.4, 1.6, 1.2, 1.4, slab=True).bottles(1)
    L.rock(-7.5, 18.4, 1.7, 1.3, 1.5, slab=True).bottles(1)
    L.crate(-2.4, 16.9).bottles(2)
    L.wall(1.5, 22.6, 7.0, 3.6, depth=0.8, cap=False)
    L.wall(-6.5, 23.2, 4.0, 2.2, depth=0.8, cap=False)
    L.person(-2.7, 19.8)
    L.person(1.7, 20.0)
    L.gunman(20.0, 0.66)
    L.rubble(-1.6, 21.4)
    L.rock(9.0, 21.0, 2.4, 1.6, 2.0)
    L.tree(-11.0, 22.0, 5.5, dry=True)
    return L


def level_7():
    L = Level(7, "Market day")
    L.stall(-3.6, 19.0).bottles(3)
    L.stall(2.9, 20.6, awning=M.cloth_stripe).bottles(3)
    L.barrel(-0.4, 19.4).bottles(1)
    L.table(6.4, 18.6, width=1.6).bottles(2)
    L.person(-1.6, 20.4)
    L.person(0.8, 21.9)
    L.person(-6.0, 20.8)
    L.gunman(21.5, 0.73)
    L.sill_house(-4.0, 27.5, 8.0, 5.0, 3.4, [(-0.7, 1.1), (0.7, 1.1)])
    L.sill_house(5.5, 28.5, 8.0, 5.0, 3.8, [(0.0, 1.2)])
    L.crate(-8.2, 19.5, stack=2)
    L.barrel(8.6, 20.0, red=True)
    return L


def level_8():
    L = Level(8, "Picnic")
    L.table(0.0, 21.0, width=6.0, depth=0.9, cloth=M.label_red).bottles(5)
    # two bottles out beyond the opening view's edges: found by turning to look
    L.crate(-17.0, 15.0, stack=2).bottles(1)
    L.crate(17.5, 16.0).bottles(1)
    L.person(-1.5, 21.9)
    L.person(1.6, 22.0)
    L.person(-3.9, 23.6)
    L.gunman(23.0, 0.78)
    L.wall(-1.0, 27.5, 12.0, 2.0, depth=0.6)
    L.rock(7.5, 26.0, 2.2, 1.5, 1.8)
    L.tree(-7.5, 25.0, 6.5)
    L.tree(7.0, 29.0, 7.0)
    L.tree(1.5, 32.0, 7.5)
    L.hay(-8.5, 20.0)
    return L


def level_9():
    L = Level(9, "The quarry")
    L.ground = M.quarry
    for d, a in ((24.0, -50.0), (25.5, -31.0), (23.5, -13.0), (26.0, 6.0), (24.5, 24.0), (25.0, 41.0), (23.0, 56.0)):
        x, z = polar(d, a)
        L.rock(x, z, 1.8, 1.3, 1.6, red=True, slab=True).bottles(1)
    x, z = polar(27.5, -4.0)
    L.rock(x, z, 3.0, 1.9, 2.4, red=True, slab=True).bottles(2)
    for d, a in ((26.0, -21.0), (25.0, 15.0), (27.0, 33.0)):
        x, z = polar(d, a)
        L.person(x, z)
    L.gunman(28.0, 0.79)
    for d, a, s in ((38.0, -35.0, 9.0), (40.0, -8.0, 11.0), (39.0, 18.0, 10.0), (37.0, 45.0, 8.0)):
        x, z = polar(d, a)
        L.rock(x, z, s, s * 0.7, s * 0.8, red=True)
    L.crate(-3.0, 20.0, stack=2)
    L.barrel(3.5, 20.5)
    return L


def level_10():
    L = Level(10, "The old fort")
    L.wall(0, 27.0, 14.0, 4.0, depth=1.0).bottles(5)
    for t in L.tower(-9.4, 26.0, 3.2, 6.5) + L.tower(9.4, 26.0, 3.2, 6.5):
        t.bottles(1)
    # two bottles out beyond the opening view's edges: found by turning to look
    L.crate(-18.0, 17.0, stack=2).bottles(1)
    L.barrel(18.5, 16.5).bottles(1)
    L.person(-5.3, 24.8)
    L.person(5.0, 25.0)
    L.person(1.2, 24.4)
    L.gunman(24.0, 0.42)
    L.crate(-6.8, 23.6)
    L.barrel(7.0, 23.2, red=True)
    L.tree(-15.0, 30.0, 7.0)
    L.tree(15.5, 31.0, 6.0)
    return L


def level_11():
    L = Level(11, "Village square")
    for s in L.sill_house(-6.2, 29.0, 7.5, 5.0, 4.8, [(-0.65, 1.1), (0.65, 1.1), (0.0, 3.0)]):
        s.bottles(1)
    for s in L.sill_house(6.0, 31.0, 7.5, 5.0, 4.8, [(-0.65, 1.1), (0.65, 1.1), (0.0, 3.0)]):
        s.bottles(1)
    L.crate(-11.0, 26.5).bottles(1)
    L.crate(11.8, 28.0, stack=2).bottles(1)
    L.barrel(-1.3, 25.0).bottles(1)
    L.barrel(1.1, 25.7, red=True).bottles(1)
    L.person(-2.7, 26.6)
    L.person(2.6, 27.2)
    L.person(-8.4, 25.6)
    L.person(8.2, 27.0)
    L.gunman(26.0, 0.64)
    L.rubble(-2.4, 28.6)
    L.tree(-13.0, 33.0, 7.0)
    L.tree(13.5, 34.0, 6.5)
    return L


def level_12():
    L = Level(12, "The porch")
    L.table(0.0, 27.0, width=5.0, depth=0.8).bottles(4)
    L.post(-4.6, 28.0, 1.3).bottles(1)
    L.post(4.9, 29.4, 1.3).bottles(1)
    L.barrel(-2.9, 26.0).bottles(1)
    L.barrel(2.6, 25.6).bottles(1)
    L.crate(-6.6, 26.4).bottles(1)
    L.crate(6.4, 25.2).bottles(1)
    L.person(-1.3, 27.7)
    L.person(1.3, 27.9)
    L.person(3.4, 27.1)
    L.person(-3.6, 28.6)
    L.gunman(26.0, 0.63)
    L.sill_house(0.0, 33.5, 11.0, 6.0, 3.6, [(-0.8, 1.1), (0.8, 1.1)])
    L.tree(-10.0, 31.0, 6.0)
    return L


def level_13():
    L = Level(13, "Frontier town")
    # two tables out beyond the opening view's edges: found by turning to look
    L.table(-17.0, 14.0, width=2.4).bottles(3)
    L.table(16.5, 15.0, width=2.4).bottles(3)
    L.wall(0.0, 30.0, 12.0, 2.2, depth=0.6).bottles(5)
    for t in L.tower(-12.5, 34.0, 3.2, 6.0) + L.tower(12.8, 35.0, 3.2, 6.0):
        t.bottles(1)
    for s in L.sill_house(-4.5, 38.0, 7.0, 5.0, 4.6, [(-0.6, 2.6), (0.6, 2.6)]):
        s.bottles(1)
    for s in L.sill_house(5.0, 38.5, 7.0, 5.0, 4.6, [(-0.6, 2.6), (0.6, 2.6)]):
        s.bottles(1)
    L.barrel(-2.6, 24.0).bottles(1)
    L.barrel(2.6, 25.0, red=True).bottles(1)
    L.crate(0.0, 22.0, stack=2).bottles(2)
    L.person(-5.6, 23.0)
    L.person(4.6, 24.6)
    L.person(-1.1, 27.6)
    L.person(2.6, 31.6)
    L.gunman(31.0, 0.79)
    L.gunman(36.0, 0.79, bearing=-30.0)
    L.windmill(24.0, 52.0)
    L.tree(-18.0, 30.0, 7.0)
    return L


def level_14():
    L = Level(14, "Canyon camp")
    L.ground = M.quarry
    # two walls out beyond the opening view's edges: found by turning to look
    L.wall(-20.0, 18.0, 5.0, 1.4, depth=0.6).bottles(3)
    L.wall(21.0, 19.0, 5.0, 1.4, depth=0.6).bottles(3)
    for d, a in ((31.0, -32.0), (34.0, -20.0), (33.0, 22.0), (36.0, 34.0)):
        x, z = polar(d, a)
        L.rock(x, z, 1.9, 1.4, 1.7, red=True, slab=True).bottles(1)
    L.stall(-2.2, 32.0).bottles(3)
    L.stall(3.6, 34.0, awning=M.cloth_stripe).bottles(3)
    for t in L.tower(0.6, 39.5, 3.0, 5.0):
        t.bottles(1)
    L.barrel(0.4, 26.0).bottles(1)
    L.crate(-10.2, 27.0).bottles(1)
    L.crate(-2.8, 24.6).bottles(1)
    L.person(-6.4, 28.4)
    L.person(6.6, 29.4)
    L.person(0.9, 33.6)
    L.person(-4.6, 33.2)
    L.gunman(32.0, 0.52)
    L.gunman(38.0, 0.52, bearing=-18.0)
    for d, a, s in ((44.0, -40.0, 10.0), (46.0, -10.0, 12.0), (45.0, 25.0, 11.0), (42.0, 52.0, 9.0)):
        x, z = polar(d, a)
        L.rock(x, z, s, s * 0.75, s * 0.8, red=True)
    return L


def level_15():
    L = Level(15, "Last stand")
    L.bottle_growth = 1.3  # no spare bullet: large bottles
    # four bullets for four bottles in fifteen seconds, spread wide across the view, with people
    # close by and the gunman quick to fire
    for d, a in ((22.0, -38.0), (25.0, -14.0), (24.0, 11.0), (23.0, 31.0)):
        x, z = polar(d, a)
        L.crate(x, z, stack=2).bottles(1)
    L.person(-2.9, 24.6)
    L.person(0.5, 26.2)
    L.person(3.7, 25.4)
    L.gunman(25.0, 0.71)
    L.wall(0.0, 30.0, 16.0, 3.0, depth=0.8)
    L.tower(-10.0, 31.0, 3.0, 5.5)
    L.tower(10.0, 31.0, 3.0, 5.5)
    return L


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9, level_10,
          level_11, level_12, level_13, level_14, level_15]
