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
templates in assets/prefabs/ are written by hand.
"""

import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))

EYE = (0.0, 1.6, 0.0)          # the player's camera in the world
YAW_LIMIT = 70.0               # the touch aiming's limits, degrees
LOOK_UP_LIMIT = 26.0
LOOK_DOWN_LIMIT = 20.0
VIEW_MARGIN = 3.0              # bottles stay this far inside the limits
PERSON_MARGIN = 0.22           # a clear shot passes a person's capsule at least this far off
MIN_BOTTLE_ANGLE = 0.42        # degrees: the narrowest a bottle's collider may look

# The three rules of every level (time limit, bottles needed, bullets), as the game's rule tables
# hold them; the generator needs the count of bottles to place and the test reads them too.
RULES = {
    1: (33, 6, 10), 2: (33, 6, 10), 3: (28, 6, 9), 4: (26, 7, 12), 5: (33, 11, 15),
    6: (35, 8, 14), 7: (28, 7, 10), 8: (27, 5, 9), 9: (33, 7, 12), 10: (60, 8, 14),
    11: (46, 10, 14), 12: (28, 6, 8), 13: (125, 19, 26), 14: (97, 16, 18), 15: (15, 4, 4),
}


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
# Materials. Each is one file, shared by every object that names it, so that the renderer can
# draw all the shapes of one material in one go.

MATERIALS = {}


def material(name, **fields):
    path = "materials/" + name + ".json"
    if name not in MATERIALS:
        MATERIALS[name] = fields
        OUT.put(path, fields)
    return path


def lit(name, colour, specular=0.08, smoothness=0.3, **extra):
    return material(name, shader="lit", color=list(colour) + [1.0] if len(colour) == 3 else list(colour),
                    specular=specular, smoothness=smoothness, **extra)


def textured(name, texture, colour=(1, 1, 1), tiling=(1, 1), specular=0.05, smoothness=0.25):
    return material(name, shader="lit", color=list(colour) + [1.0], texture=texture,
                    tiling=list(tiling), specular=specular, smoothness=smoothness)


def glass(name, colour, alpha):
    return material(name, shader="transparent", color=list(colour) + [alpha], specular=1.0, smoothness=0.92)


def tiled(base, texture, colour, width, height, unit_w, unit_h, **kw):
    """A textured material whose picture repeats every unit_w x unit_h metres on a face of
    width x height; faces of the same size share one file."""
    tu = max(0.5, round(width / unit_w * 2) / 2)
    tv = max(0.5, round(height / unit_h * 2) / 2)
    return textured("%s_%gx%g" % (base, tu, tv), texture, colour, (tu, tv), **kw)


class M:
    """The game's palette."""
    glass_green = glass("glass_green", (0.18, 0.6, 0.24), 0.78)
    glass_brown = glass("glass_brown", (0.58, 0.3, 0.08), 0.82)
    glass_clear = glass("glass_clear", (0.86, 0.94, 1.0), 0.4)
    glass_blue = glass("glass_blue", (0.16, 0.4, 0.85), 0.72)
    label_cream = lit("label_cream", (0.95, 0.9, 0.74))
    label_red = lit("label_red", (0.8, 0.16, 0.12))
    label_blue = lit("label_blue", (0.14, 0.3, 0.7))
    bottle_cap = lit("bottle_cap", (0.85, 0.72, 0.25), specular=0.6, smoothness=0.7)

    wood = textured("wood", "textures/surfaces/wood.png", (1.0, 0.95, 0.9), (1, 1))
    wood_dark = textured("wood_dark", "textures/surfaces/wood.png", (0.62, 0.55, 0.5), (1, 1))
    crate = textured("crate", "textures/surfaces/wood.png", (1.05, 0.9, 0.68), (1, 1))
    bark = textured("bark", "textures/surfaces/bark.png", (1, 1, 1), (1, 2))
    rock = textured("rock", "textures/surfaces/rock.png", (1.0, 0.97, 0.92), (1, 1))
    rock_red = textured("rock_red", "textures/surfaces/rock.png", (1.1, 0.9, 0.76), (1, 1))
    ground = textured("ground_sand", "textures/surfaces/sand.png", (0.86, 0.8, 0.7), (70, 70), 0.02, 0.1)
    grass = textured("grass_patch", "textures/surfaces/grass.png", (1, 1, 1), (6, 6), 0.02, 0.1)
    yard = textured("yard_dirt", "textures/surfaces/sand.png", (0.82, 0.72, 0.6), (8, 8), 0.02, 0.1)
    quarry = textured("quarry_dirt", "textures/surfaces/sand.png", (0.88, 0.68, 0.54), (8, 8), 0.02, 0.1)
    tuft = lit("grass_tuft", (0.36, 0.48, 0.18), 0.03, 0.15)
    tuft_dry = lit("grass_dry", (0.62, 0.58, 0.3), 0.03, 0.15)
    hill = lit("hill", (0.36, 0.5, 0.27), 0.02, 0.1)
    hill_dry = lit("hill_dry", (0.6, 0.52, 0.34), 0.02, 0.1)
    mountain = lit("mountain", (0.46, 0.47, 0.5), 0.02, 0.1)
    leaves = lit("leaves", (0.22, 0.42, 0.16), 0.04, 0.2)
    leaves_dry = lit("leaves_olive", (0.4, 0.46, 0.2), 0.04, 0.2)
    hay = lit("hay", (0.86, 0.72, 0.36), 0.03, 0.15)
    metal = lit("barrel_metal", (0.3, 0.38, 0.44), 0.5, 0.65)
    metal_red = lit("barrel_red", (0.62, 0.16, 0.1), 0.45, 0.6)
    rust = lit("rust", (0.45, 0.26, 0.14), 0.15, 0.3)
    roof = lit("roof_tiles", (0.62, 0.26, 0.16), 0.1, 0.3)
    plaster = lit("plaster", (0.86, 0.8, 0.68), 0.04, 0.2)
    cloth_canvas = lit("canvas_awning", (0.86, 0.3, 0.22), 0.04, 0.2)
    cloth_stripe = lit("canvas_blue", (0.2, 0.42, 0.7), 0.04, 0.2)
    sandbag = lit("sandbag", (0.66, 0.58, 0.42), 0.03, 0.15)
    target_white = lit("target_white", (0.95, 0.94, 0.9))
    target_red = lit("target_red", (0.85, 0.12, 0.1))
    window_dark = lit("window_dark", (0.1, 0.12, 0.16), 0.6, 0.8)

    # people
    skins = [lit("skin_light", (0.93, 0.75, 0.62)), lit("skin_tan", (0.8, 0.58, 0.42)),
             lit("skin_brown", (0.55, 0.36, 0.24)), lit("skin_dark", (0.36, 0.23, 0.16))]
    hairs = [lit("hair_black", (0.08, 0.07, 0.06)), lit("hair_brown", (0.32, 0.2, 0.1)),
             lit("hair_blond", (0.85, 0.7, 0.4)), lit("hair_grey", (0.62, 0.6, 0.58))]
    shirts = [lit("cloth_red", (0.72, 0.14, 0.12)), lit("cloth_blue", (0.16, 0.3, 0.66)),
              lit("cloth_green", (0.2, 0.45, 0.22)), lit("cloth_white", (0.92, 0.92, 0.88)),
              lit("cloth_yellow", (0.92, 0.72, 0.18)), lit("cloth_orange", (0.9, 0.45, 0.12)),
              lit("cloth_purple", (0.42, 0.22, 0.55)), lit("cloth_teal", (0.12, 0.5, 0.52))]
    trousers = [lit("cloth_denim", (0.2, 0.27, 0.45)), lit("cloth_khaki", (0.62, 0.55, 0.38)),
                lit("cloth_black", (0.1, 0.1, 0.11)), lit("cloth_brown", (0.36, 0.24, 0.15)),
                lit("cloth_grey", (0.42, 0.42, 0.44))]
    camo = lit("cloth_camo", (0.34, 0.38, 0.22))
    shoes = lit("shoes", (0.16, 0.11, 0.08), 0.2, 0.4)
    belt = lit("belt", (0.22, 0.14, 0.08), 0.2, 0.4)
    eyes = lit("eyes", (0.05, 0.05, 0.06), 0.5, 0.8)
    hat_straw = lit("hat_straw", (0.88, 0.78, 0.48))
    hat_dark = lit("hat_dark", (0.2, 0.16, 0.14))
    cap_red = lit("cap_red", (0.8, 0.18, 0.14))

    # the player's weapons
    gun_metal = lit("gun_metal", (0.16, 0.17, 0.19), 0.7, 0.75)
    gun_black = lit("gun_black", (0.07, 0.07, 0.08), 0.5, 0.6)
    gun_wood = lit("gun_wood", (0.46, 0.26, 0.13), 0.25, 0.5)
    glove = lit("glove", (0.42, 0.31, 0.2), 0.15, 0.35)
    sleeve = lit("sleeve", (0.3, 0.34, 0.24), 0.03, 0.2)
    lens = lit("scope_lens", (0.15, 0.35, 0.45), 1.0, 0.95)

    # skies: the sunny one that levels 1 to 4 put on, and the scene's own evening sky
    sky_sunny = material("sky_sunny", shader="sky", sky_top=[0.12, 0.36, 0.78], sky_horizon=[0.7, 0.84, 0.96],
                         sky_bottom=[0.52, 0.5, 0.44], sun_direction=[0.35, 0.55, 0.75], sun_color=[1.0, 0.96, 0.82])
    sky_evening = material("sky_evening", shader="sky", sky_top=[0.2, 0.3, 0.58], sky_horizon=[0.98, 0.7, 0.45],
                           sky_bottom=[0.45, 0.36, 0.3], sun_direction=[-0.45, 0.2, 0.85], sun_color=[1.0, 0.72, 0.4])


GLASSES = [M.glass_green, M.glass_brown, M.glass_clear, M.glass_blue]
LABELS = [M.label_cream, M.label_red, M.label_blue]


def stone_material(w, h):
    return tiled("stone_wall", "textures/surfaces/stone_blocks.png", (1.0, 0.97, 0.9), w, h, 2.4, 1.6)


# ---------------------------------------------------------------------------------------------
# Object entries


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        t["position"] = list(pos)
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        t["rotation"] = list(rot)
    if scale is not None:
        s = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
        if any(abs(v - 1.0) > 1e-9 for v in s):
            t["scale"] = s
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, mat):
    return {"type": "MeshRenderer", "mesh": shape, "material": mat}


def part(name, shape, mat, pos=(0, 0, 0), scale=1.0, rot=None, **kw):
    return obj(name, pos, rot, scale, [mesh(shape, mat)], **kw)


def box_collider(size=None, center=None, trigger=None):
    c = {"type": "BoxCollider"}
    if center is not None:
        c["center"] = list(center)
    if size is not None:
        c["size"] = list(size)
    if trigger is not None:
        c["trigger"] = trigger
    return c


def audio(clip=None, loop=None, awake=False, volume=None):
    c = {"type": "AudioSource", "play_on_awake": awake}
    if clip:
        c["clip"] = clip
    if loop is not None:
        c["loop"] = loop
    if volume is not None:
        c["volume"] = volume
    return c


def align_y(d):
    """Euler angles (degrees, z-x-y) that turn an object's +y axis along direction d."""
    x, y, z = d
    length = math.sqrt(x * x + y * y + z * z)
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, y / length))))
    yaw = math.degrees(math.atan2(x, z)) if abs(x) + abs(z) > 1e-9 else 0.0
    return (pitch, yaw, 0.0)


def limb(name, shape, mat, a, b, thickness):
    """A capsule or cylinder from point a to point b."""
    mid = tuple((p + q) / 2 for p, q in zip(a, b))
    d = tuple(q - p for p, q in zip(a, b))
    length = math.sqrt(sum(v * v for v in d))
    # both shapes are two units tall before scaling
    return part(name, shape, mat, mid, (thickness, length / 2, thickness), align_y(d))


def face_towards(x, z, tx=0.0, tz=0.0):
    return math.degrees(math.atan2(tx - x, tz - z))


def rotate_y(v, yaw):
    a = math.radians(yaw)
    x, y, z = v
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


# ---------------------------------------------------------------------------------------------
# Clips and controllers


def clip(name, file, length, tracks, loop=False):
    path = "anim/" + file + ".clip.json"
    OUT.put(path, {"name": name, "length": length, "loop": loop,
                   "tracks": [{"target": t, "property": p, "keys": [[k, v if isinstance(v, (int, float)) else list(v)] for k, v in keys]}
                              for t, p, keys in tracks]})
    return path


def controller(file, parameters, states, transitions, default=None):
    path = "anim/" + file + ".controller.json"
    c = {"parameters": parameters}
    if default:
        c["default_state"] = default
    c["states"] = states
    c["transitions"] = transitions
    OUT.put(path, c)
    return path


ARM_L_REST = (0.0, 0.0, -6.0)
ARM_R_REST = (0.0, 0.0, 6.0)
GUNMAN_AIM_ARM = (-90.0, 0.0, 0.0)   # the right arm straight ahead: the rifle lies along it


def people_animations():
    """Idle, aim and fall for people; a slow look-around for heads."""
    idle_a = clip("Idle", "person_idle_a", 3.2, [
        ("Model", "position", [(0, (0, 0, 0)), (1.6, (0, 0.008, 0)), (3.2, (0, 0, 0))]),
        ("Model/ArmL", "rotation", [(0, ARM_L_REST), (1.6, (4, 0, -9)), (3.2, ARM_L_REST)]),
        ("Model/ArmR", "rotation", [(0, ARM_R_REST), (1.6, (-4, 0, 9)), (3.2, ARM_R_REST)]),
    ], loop=True)
    # Hands on the hips, swaying a little.
    idle_b = clip("Idle", "person_idle_b", 2.6, [
        ("Model", "rotation", [(0, (0, -3, 0)), (1.3, (0, 3, 0)), (2.6, (0, -3, 0))]),
        ("Model/ArmL", "rotation", [(0, (8, 0, -32)), (1.3, (10, 0, -30)), (2.6, (8, 0, -32))]),
        ("Model/ArmR", "rotation", [(0, (8, 0, 32)), (1.3, (10, 0, 30)), (2.6, (8, 0, 32))]),
    ], loop=True)
    # A gunman holds his rifle low across the body.
    idle_gun = clip("Idle", "gunman_idle", 3.0, [
        ("Model", "position", [(0, (0, 0, 0)), (1.5, (0, 0.008, 0)), (3.0, (0, 0, 0))]),
        ("Model/ArmL", "rotation", [(0, (-35, 0, 35)), (1.5, (-38, 0, 35)), (3.0, (-35, 0, 35))]),
        ("Model/ArmR", "rotation", [(0, (-30, 0, 12)), (1.5, (-33, 0, 12)), (3.0, (-30, 0, 12))]),
    ], loop=True)
    aim = clip("Aim", "person_aim", 1.2, [
        ("Model/ArmL", "rotation", [(0, (-60, 0, 38)), (0.25, (-84, 0, 32)), (1.2, (-84, 0, 32))]),
        ("Model/ArmR", "rotation", [(0, (-60, 0, 8)), (0.25, (-88, 0, 4)), (1.2, (-88, 0, 4))]),
        ("Model", "position", [(0, (0, 0, 0)), (0.25, (0, -0.02, 0)), (1.2, (0, -0.02, 0))]),
    ], loop=False)
    dead = clip("Dead", "person_dead", 0.9, [
        ("Model", "rotation", [(0, (0, 0, 0)), (0.18, (-12, 0, 4)), (0.6, (-84, 0, 6)), (0.75, (-90, 0, 6)),
                               (0.9, (-88, 0, 6))]),
        ("Model", "position", [(0, (0, 0, 0)), (0.6, (0, 0.06, -0.05)), (0.9, (0, 0.13, -0.05))]),
        ("Model/ArmL", "rotation", [(0, ARM_L_REST), (0.6, (0, 0, -70)), (0.9, (-10, 0, -80))]),
        ("Model/ArmR", "rotation", [(0, ARM_R_REST), (0.6, (0, 0, 70)), (0.9, (-10, 0, 80))]),
    ])
    head = clip("Look", "head_look", 5.0, [
        ("", "rotation", [(0, (0, 0, 0)), (1.2, (0, 18, 0)), (2.5, (0, 0, 0)), (3.7, (-4, -16, 0)), (5.0, (0, 0, 0))]),
    ], loop=True)
    # A gunman shoulders his rifle and holds it level along the way he faces: his bullets fly
    # along the muzzle, so the right arm ends pointing straight ahead, neither up nor aside.
    aim_gun = clip("Aim", "gunman_aim", 1.2, [
        ("Model/ArmL", "rotation", [(0, (-35, 0, 35)), (0.25, (-84, 0, 32)), (1.2, (-84, 0, 32))]),
        ("Model/ArmR", "rotation", [(0, (-30, 0, 12)), (0.25, GUNMAN_AIM_ARM), (1.2, GUNMAN_AIM_ARM)]),
        ("Model", "position", [(0, (0, 0, 0)), (0.25, (0, -0.02, 0)), (1.2, (0, -0.02, 0))]),
    ], loop=False)
    params = {"isAlerted": False, "isDead": False}

    def person_controller(file, idle, alerted=aim):
        return controller(file, params, [
            {"name": "Idle", "clip": idle}, {"name": "Alerted", "clip": alerted}, {"name": "Dead", "clip": dead},
        ], [
            {"from": "any", "to": "Dead", "conditions": [["isDead", True]]},
            {"from": "Idle", "to": "Alerted", "conditions": [["isAlerted", True]]},
            {"from": "Alerted", "to": "Idle", "conditions": [["isAlerted", False]]},
        ])
    return {
        "a": person_controller("person_a", idle_a),
        "b": person_controller("person_b", idle_b),
        "gun": person_controller("gunman", idle_gun, aim_gun),
        "head": head,
    }


# ---------------------------------------------------------------------------------------------
# The player's weapons: built in the weapon holder's space (+z the way the view looks), set at
# the lower right of the view. Each carries the clip-name animation the weapon code plays.

PISTOL_POS = (0.17, -0.17, 0.5)
PISTOL_ROT = (0.0, -3.0, 0.0)
RIFLE_POS = (0.15, -0.17, 0.42)
RIFLE_ROT = (0.0, -2.0, 0.0)


def recoil_clip(name, file, pos, rot, kick, lift, pitch, length, extra=()):
    return clip(name, file, length, [
        ("", "position", [(0, pos), (0.04, add(pos, (0, lift, -kick))), (length, pos)]),
        ("", "rotation", [(0, rot), (0.04, add(rot, (-pitch, 0, 0))), (length, rot)]),
    ] + list(extra))


def sway_clip(file, pos, rot, length=4.0):
    return clip("Idle", file, length, [
        ("", "position", [(0, pos), (length / 2, add(pos, (0.002, 0.005, 0))), (length, pos)]),
        ("", "rotation", [(0, rot), (length / 2, add(rot, (-0.6, 0.4, 0))), (length, rot)]),
    ], loop=True)


def arm_parts(right_hand, left_hand):
    """Gloved fists round the grip (and under the fore-end), with forearms that run down and
    out of the view rather than back towards the eye."""
    parts = [part("RightHand", "capsule", M.glove, right_hand, (0.05, 0.05, 0.066), (12, 0, 0)),
             part("RightThumb", "capsule", M.glove, add(right_hand, (-0.026, 0.025, 0.012)), (0.02, 0.028, 0.02),
                  (70, 0, 0)),
             limb("RightSleeve", "capsule", M.sleeve, add(right_hand, (0.005, -0.045, -0.03)),
                  add(right_hand, (0.1, -0.36, -0.2)), 0.07)]
    if left_hand:
        parts += [part("LeftHand", "capsule", M.glove, left_hand, (0.05, 0.045, 0.055), (90, 0, 0)),
                  limb("LeftSleeve", "capsule", M.sleeve, add(left_hand, (-0.01, -0.035, -0.03)),
                       add(left_hand, (-0.2, -0.36, -0.14)), 0.07)]
    return parts


def pistol():
    slide = (0, 0.045, 0.05)
    parts = [
        part("Slide", "box", M.gun_metal, slide, (0.036, 0.036, 0.19)),
        part("Frame", "box", M.gun_black, (0, 0.012, 0.035), (0.032, 0.03, 0.16)),
        part("Muzzle", "cylinder", M.gun_black, (0, 0.046, 0.148), (0.017, 0.006, 0.017), (90, 0, 0)),
        part("FrontSight", "box", M.gun_black, (0, 0.067, 0.135), (0.007, 0.01, 0.012)),
        part("RearSight", "box", M.gun_black, (0, 0.067, -0.035), (0.022, 0.01, 0.01)),
        part("Grip", "box", M.gun_wood, (0, -0.045, -0.025), (0.031, 0.1, 0.05), (15, 0, 0)),
        part("TriggerGuard", "box", M.gun_black, (0, -0.01, 0.03), (0.007, 0.02, 0.045)),
    ] + arm_parts((0.0, -0.05, -0.03), None)
    idle = sway_clip("pistol_idle", PISTOL_POS, PISTOL_ROT)
    fire = recoil_clip("Pistol", "pistol_fire", PISTOL_POS, PISTOL_ROT, 0.05, 0.012, 9.0, 0.28, extra=[
        ("Slide", "position", [(0, slide), (0.03, add(slide, (0, 0, -0.04))), (0.12, slide)]),
    ])
    return obj("1", PISTOL_POS, PISTOL_ROT, None, [
        {"type": "Animation", "clips": [idle, fire], "clip": idle, "play_automatically": True},
    ], parts, active=False)


def rifle_gun_parts(scope_length, objective, with_bolt):
    sy = 0.074
    parts = [
        part("Receiver", "box", M.gun_metal, (0, 0, 0.02), (0.045, 0.065, 0.3)),
        part("Barrel", "cylinder", M.gun_black, (0, 0.012, 0.36), (0.02, 0.19, 0.02), (90, 0, 0)),
        part("Forestock", "box", M.gun_wood, (0, -0.014, 0.24), (0.05, 0.05, 0.2)),
        part("Stock", "box", M.gun_wood, (0, -0.03, -0.22), (0.042, 0.085, 0.22)),
        part("Grip", "box", M.gun_wood, (0, -0.07, -0.06), (0.032, 0.08, 0.045), (15, 0, 0)),
        part("Magazine", "box", M.gun_black, (0, -0.075, 0.07), (0.03, 0.09, 0.05)),
        part("ScopeMountFront", "box", M.gun_black, (0, 0.045, 0.08), (0.02, 0.03, 0.02)),
        part("ScopeMountRear", "box", M.gun_black, (0, 0.045, -0.04), (0.02, 0.03, 0.02)),
        part("ScopeTube", "cylinder", M.gun_black, (0, sy, 0.02), (0.034, scope_length / 2, 0.034), (90, 0, 0)),
        part("ScopeObjective", "cylinder", M.gun_black, (0, sy, 0.02 + scope_length / 2),
             (objective, 0.03, objective), (90, 0, 0)),
        part("ScopeLens", "cylinder", M.lens, (0, sy, 0.052 + scope_length / 2),
             (objective * 0.86, 0.003, objective * 0.86), (90, 0, 0)),
        part("ScopeEyepiece", "cylinder", M.gun_black, (0, sy, 0.02 - scope_length / 2),
             (0.044, 0.025, 0.044), (90, 0, 0)),
    ]
    if with_bolt:
        parts.append(obj("Bolt", (0.03, 0.02, -0.03), children=[
            part("BoltBody", "box", M.gun_metal, (0, 0, 0), (0.02, 0.02, 0.06)),
            part("BoltKnob", "sphere", M.gun_metal, (0.025, 0, 0), 0.026),
        ]))
    return parts


def rifle(name, scope_length, objective, layout, fire_name, file):
    """layout: which of the four named parts holds the arms and which the gun; the other two
    are empty anchors. The scope hides the named parts while zoomed."""
    arms = arm_parts((0.0, -0.068, -0.065), (0.0, -0.05, 0.24))
    gun = rifle_gun_parts(scope_length, objective, layout == "8x")
    if layout == "8x":
        groups = {"Character": [], "Gun": [], "Hand": arms, "Dummy02": gun}
    else:
        groups = {"Character": arms, "Gun": gun, "Hand": [], "Dummy02": []}
    children = [obj(g, children=groups[g] or None) for g in ("Character", "Gun", "Hand", "Dummy02")]
    idle = sway_clip(file + "_idle", RIFLE_POS, RIFLE_ROT)
    clips = [idle]
    if layout == "8x":
        shoot = recoil_clip("Shoot", file + "_shoot", RIFLE_POS, RIFLE_ROT, 0.08, 0.02, 7.0, 0.4)
        bolt_rest = (0.03, 0.02, -0.03)
        bolt = clip("Bolt", file + "_bolt", 1.2, [
            ("", "rotation", [(0, RIFLE_ROT), (0.25, add(RIFLE_ROT, (-4, 0, 16))), (0.95, add(RIFLE_ROT, (-4, 0, 16))),
                              (1.2, RIFLE_ROT)]),
            ("", "position", [(0, RIFLE_POS), (0.25, add(RIFLE_POS, (-0.02, 0.01, -0.02))),
                              (0.95, add(RIFLE_POS, (-0.02, 0.01, -0.02))), (1.2, RIFLE_POS)]),
            ("Dummy02/Bolt", "position", [(0, bolt_rest), (0.3, bolt_rest), (0.5, add(bolt_rest, (0, 0, -0.07))),
                                          (0.7, add(bolt_rest, (0, 0, -0.07))), (0.85, bolt_rest)]),
        ])
        clips += [shoot, bolt]
    else:
        clips.append(recoil_clip(fire_name, file + "_fire", RIFLE_POS, RIFLE_ROT, 0.07, 0.015, 6.0, 0.35))
    return obj(name, RIFLE_POS, RIFLE_ROT, None, [
        {"type": "Animation", "clips": clips, "clip": idle, "play_automatically": True},
    ], children, active=False)


def weapons():
    return [pistol(),
            rifle("2", 0.16, 0.05, "2x", "Gun2", "rifle2x"),
            rifle("3", 0.22, 0.056, "4x", "Gun2", "rifle4x"),
            rifle("4", 0.3, 0.064, "8x", None, "rifle8x")]


# ---------------------------------------------------------------------------------------------
# People. The root stands at the feet: it carries the body collider ("Enemybody"), the state
# machine that idles, aims and falls, and the audio source the death cry plays on. "Model" is
# what the state machine moves; the head inside it carries the head collider ("Enemyhead"), its
# own audio source and a clip animation that looks around.

GUNMAN_MUZZLE = "Model/ArmR/Rifle/Muzzle"
BODY_RADIUS = 0.27
BODY_HEIGHT = 1.58
HEAD_Y = 1.67
HEAD_RADIUS = 0.13

ANIMS = {}


def person_entry(name, pos, yaw, look, gunman):
    skin = M.skins[look["skin"]]
    shirt = M.camo if gunman else M.shirts[look["shirt"]]
    legs = M.trousers[look["trousers"]]
    hair = M.hairs[look["hair"]]
    stout = look.get("stout", 1.0)

    def arm(side):
        sx = -1 if side == "L" else 1
        pieces = [
            part("Upper" + side, "capsule", shirt, (0, -0.17, 0), (0.12 * stout, 0.19, 0.12 * stout)),
            part("Fore" + side, "capsule", skin if look.get("short_sleeves") else shirt, (0, -0.43, 0),
                 (0.1, 0.16, 0.1)),
            part("Hand" + side, "sphere", skin, (0, -0.62, 0), (0.1, 0.12, 0.09)),
        ]
        if gunman and side == "R":
            # The rifle lies along the arm, so that aiming the arm aims the rifle; its muzzle's
            # forward axis points where the rifle does.
            pieces.append(obj("Rifle", (0.0, -0.66, 0.05), None, None, None, [
                part("Body", "box", M.gun_black, (0, -0.1, 0), (0.06, 0.75, 0.08)),
                part("Stock", "box", M.gun_wood, (0, 0.34, -0.02), (0.06, 0.22, 0.12)),
                part("Magazine", "box", M.gun_black, (0, -0.12, -0.07), (0.04, 0.1, 0.06)),  # under the rifle when aimed
                obj("Muzzle", (0, -0.5, 0), (90, 0, 0)),
            ]))
        rest = ARM_L_REST if side == "L" else ARM_R_REST
        return obj("Arm" + side, (sx * 0.255 * stout, 1.43, 0), rest, None, None, pieces)

    head_parts = [
        part("Skull", "sphere", skin, (0, 0, 0), (0.23, 0.27, 0.245)),
        part("Nose", "sphere", skin, (0, -0.02, 0.118), (0.045, 0.06, 0.05)),
        part("EyeL", "sphere", M.eyes, (-0.045, 0.02, 0.105), 0.03),
        part("EyeR", "sphere", M.eyes, (0.045, 0.02, 0.105), 0.03),
        part("EarL", "sphere", skin, (-0.115, 0.0, 0.0), (0.04, 0.07, 0.05)),
        part("EarR", "sphere", skin, (0.115, 0.0, 0.0), (0.04, 0.07, 0.05)),
    ]
    if look["hair"] is not None and not look.get("bald"):
        head_parts.append(part("Hair", "sphere", hair, (0, 0.045, -0.03), (0.245, 0.215, 0.24)))
    hat = look.get("hat")
    if hat:
        mat = {"straw": M.hat_straw, "dark": M.hat_dark, "cap": M.cap_red}[hat]
        if hat == "cap":
            head_parts += [part("Cap", "sphere", mat, (0, 0.07, -0.005), (0.25, 0.17, 0.255)),
                           part("Peak", "box", mat, (0, 0.055, 0.14), (0.18, 0.015, 0.1), (-8, 0, 0))]
        else:
            head_parts += [part("Brim", "cylinder", mat, (0, 0.085, 0), (0.42, 0.008, 0.42)),
                           part("Crown", "cylinder", mat, (0, 0.14, -0.005), (0.24, 0.055, 0.24))]
    if look.get("beard"):
        head_parts.append(part("Beard", "sphere", hair, (0, -0.085, 0.07), (0.17, 0.12, 0.12)))
    head = obj("Head", (0, HEAD_Y, 0), None, None, [
        {"type": "SphereCollider", "radius": HEAD_RADIUS},
        audio(),
        {"type": "Animation", "clips": [ANIMS["head"]], "play_automatically": True},
    ], head_parts, tag="Enemyhead", layer="Enemy")

    model = obj("Model", None, None, None, None, [
        part("LegL", "capsule", legs, (-0.1, 0.45, 0), (0.15 * stout, 0.45, 0.15 * stout)),
        part("LegR", "capsule", legs, (0.1, 0.45, 0), (0.15 * stout, 0.45, 0.15 * stout)),
        part("ShoeL", "box", M.shoes, (-0.1, 0.045, 0.04), (0.12, 0.09, 0.26)),
        part("ShoeR", "box", M.shoes, (0.1, 0.045, 0.04), (0.12, 0.09, 0.26)),
        part("Torso", "capsule", shirt, (0, 1.15, 0), (0.42 * stout, 0.34, 0.26 * stout)),
        part("Belt", "cylinder", M.belt, (0, 0.88, 0), (0.37 * stout, 0.03, 0.24 * stout)),
        part("Neck", "cylinder", skin, (0, 1.5, 0), (0.1, 0.06, 0.1)),
        arm("L"), arm("R"), head,
    ])
    control = ANIMS["gun"] if gunman else ANIMS[look.get("idle", "a")]
    components = [
        {"type": "CapsuleCollider", "center": [0, BODY_HEIGHT / 2, 0], "radius": BODY_RADIUS, "height": BODY_HEIGHT},
        {"type": "Animator", "controller": control},
        audio(),
    ]
    if gunman:
        # The marksman: he turns toward the shared aim point and fires along his muzzle.
        components.append({"type": "EnemyTendency", "enemyBullet": "prefabs/enemy_bullet.json",
                           "enemyStartBulletTrans": "@./" + GUNMAN_MUZZLE, "ebulletSound1": "sounds/enemy_shot.wav"})
    return obj(name, pos, (0, yaw, 0), None, components, [model], tag="Enemybody", layer="Enemy")


LOOKS = [
    {"skin": 0, "shirt": 1, "trousers": 0, "hair": 1},
    {"skin": 2, "shirt": 0, "trousers": 1, "hair": 0, "hat": "straw", "idle": "b"},
    {"skin": 1, "shirt": 3, "trousers": 2, "hair": 2, "short_sleeves": True},
    {"skin": 3, "shirt": 4, "trousers": 3, "hair": 0, "hat": "cap"},
    {"skin": 0, "shirt": 2, "trousers": 4, "hair": 3, "beard": True, "stout": 1.12, "idle": "b"},
    {"skin": 1, "shirt": 5, "trousers": 0, "hair": 1, "hat": "dark"},
    {"skin": 2, "shirt": 6, "trousers": 1, "hair": 0, "short_sleeves": True, "idle": "b"},
    {"skin": 0, "shirt": 7, "trousers": 2, "hair": 2, "hat": "cap"},
    {"skin": 3, "shirt": 3, "trousers": 1, "hair": 0, "beard": True, "stout": 1.1},
    {"skin": 1, "shirt": 1, "trousers": 3, "hair": 3, "bald": True, "idle": "b"},
]


# ---------------------------------------------------------------------------------------------
# Geometry for the level checks


def seg_seg_distance(p1, q1, p2, q2):
    """Shortest distance between segments p1q1 and p2q2."""
    d1 = [q - p for p, q in zip(p1, q1)]
    d2 = [q - p for p, q in zip(p2, q2)]
    r = [a - b for a, b in zip(p1, p2)]
    a = sum(v * v for v in d1)
    e = sum(v * v for v in d2)
    f = sum(x * y for x, y in zip(d2, r))
    eps = 1e-12
    if a <= eps and e <= eps:
        s = t = 0.0
    elif a <= eps:
        s, t = 0.0, min(1.0, max(0.0, f / e))
    else:
        c = sum(x * y for x, y in zip(d1, r))
        if e <= eps:
            t, s = 0.0, min(1.0, max(0.0, -c / a))
        else:
            b = sum(x * y for x, y in zip(d1, d2))
            denom = a * e - b * b
            s = min(1.0, max(0.0, (b * f - c * e) / denom)) if denom > eps else 0.0
            t = (b * s + f) / e
            if t < 0.0:
                t, s = 0.0, min(1.0, max(0.0, -c / a))
            elif t > 1.0:
                t, s = 1.0, min(1.0, max(0.0, (b - c) / a))
    c1 = [p + v * s for p, v in zip(p1, d1)]
    c2 = [p + v * t for p, v in zip(p2, d2)]
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(c1, c2)))


def segment_hits_box(p, q, centre, half, yaw, grow=0.0):
    """Does segment pq pass through the box (half extents, turned by yaw about y)?"""
    lp = rotate_y([a - b for a, b in zip(p, centre)], -yaw)
    lq = rotate_y([a - b for a, b in zip(q, centre)], -yaw)
    t0, t1 = 0.0, 1.0
    for i in range(3):
        h = half[i] + grow
        d = lq[i] - lp[i]
        if abs(d) < 1e-12:
            if abs(lp[i]) > h:
                return False
            continue
        ta, tb = (-h - lp[i]) / d, (h - lp[i]) / d
        if ta > tb:
            ta, tb = tb, ta
        t0, t1 = max(t0, ta), min(t1, tb)
        if t0 > t1:
            return False
    return True


def view_angles(point):
    dx, dy, dz = point[0] - EYE[0], point[1] - EYE[1], point[2] - EYE[2]
    horizontal = math.hypot(dx, dz)
    return math.degrees(math.atan2(dx, dz)), math.degrees(math.atan2(dy, horizontal)), math.sqrt(
        dx * dx + dy * dy + dz * dz)


# ---------------------------------------------------------------------------------------------
# Gunmen. Each gunman nudges the shared aim point "bulletRoundFig" by the same random amount r on
# all three axes when his level starts (r between the bounds the last of levels 1 to 3 set: -20
# and 20; 10 exactly before any of them has run), turns to face it across the ground, and once
# the level's delay is up (6 to 10 seconds) one of them fires along his muzzle. The aim point
# starts at the player's eye, so it stays on the line x = z through the player, and a gunman
# standing on that line, out in front to the right, faces the player wherever r puts it short of
# him: his bullet is a real threat to anyone still playing when it comes. A quick player has
# broken the bottles by then.

AIM_START = EYE                 # where "bulletRoundFig" stands in the scene
FRESH_OFFSET = 10.0             # r before any level has set the range
CARRIED_RANGE = (-20.0, 20.0)   # the range levels 1 to 3 set
PLAYER_RADIUS = 0.45            # the player's trigger capsule round the eye
PLAYER_HEIGHT = 2.0
# The heights the capsule covers whichever way the view tilts (at most 26 degrees, looking up).
_REACH = (PLAYER_HEIGHT / 2 - PLAYER_RADIUS) * math.cos(math.radians(LOOK_UP_LIMIT)) + PLAYER_RADIUS
PLAYER_LOW, PLAYER_HIGH = EYE[1] - _REACH, EYE[1] + _REACH
SHOT_MARGIN = 0.1               # the bullet's radius and a little room
# The muzzle in the gunman's own space when he aims (right arm straight ahead, the rifle along it):
# the shoulder, then the rifle's grip and its length beyond the hand.
GUNMAN_MUZZLE_AIMING = (0.255, 1.43 - 0.02 + 0.05, 0.66 + 0.5)


def aim_after(activations, r):
    return tuple(a + activations * r for a in AIM_START)


def shot_miss(gunman, aim):
    """How far a gunman facing `aim` fires past the player's axis (None if he faces away from
    the player), and where his muzzle is."""
    gx, gy, gz = gunman["x"], gunman["y"], gunman["z"]
    dx, dz = aim[0] - gx, aim[2] - gz
    length = math.hypot(dx, dz)
    if length < 1e-6:
        return None, (gx, gy + GUNMAN_MUZZLE_AIMING[1], gz)
    dx, dz = dx / length, dz / length
    yaw = math.degrees(math.atan2(dx, dz))
    mx, my, mz = GUNMAN_MUZZLE_AIMING
    off = rotate_y((mx * gunman["stout"], my, mz), yaw)
    muzzle = (gx + off[0], gy + off[1], gz + off[2])
    ahead = -(muzzle[0] * dx + muzzle[2] * dz)   # how far along his line the player is
    if ahead <= 0:
        return None, muzzle
    return abs(muzzle[0] * dz - muzzle[2] * dx), muzzle


def carried_hit_chance(gunman, activations, steps=100):
    """The share of random draws, with the range levels 1 to 3 set, for which his shot hits:
    each activation adds its own draw, so the aim point moves by their sum."""
    lo, hi = CARRIED_RANGE
    draws = [lo + (hi - lo) * i / steps for i in range(steps + 1)]
    sums = [0.0]
    for _ in range(activations):
        sums = [a + b for a in sums for b in draws]
    hits = 0
    for r in sums:
        miss, _ = shot_miss(gunman, aim_after(1, r))
        hits += miss is not None and miss <= PLAYER_RADIUS - SHOT_MARGIN
    return hits / len(sums)


# ---------------------------------------------------------------------------------------------
# A level: everything under "L" n, placed in world coordinates (the level objects sit at the
# origin), with the shapes the checks need recorded beside the entries.


def bottle_scale(distance):
    """Bottles grow with distance so that the pistol can still hit them: about 0.4 m tall up
    close, close to a metre at 40 m."""
    return max(0.42, 0.027 * distance)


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
            scale = bottle_scale(math.hypot(x, z))
        rng = self.rng
        name = self.next("Bottle")
        glass_mat = glass_mat or GLASSES[rng.randrange(len(GLASSES))]
        centre = (x, y + 0.5 * scale, z)
        children = []
        if glass_mat != M.glass_clear and rng.random() < 0.85:
            children.append(part("Label", "cylinder", LABELS[rng.randrange(len(LABELS))], (0, -0.19, 0),
                                 (0.29, 0.13, 0.29)))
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

    def person(self, x, z, look=None, yaw=None, gunman=False, y=0.0, facing=None):
        name = self.next("Gunman" if gunman else "Person")
        if look is None:
            look = LOOKS[(len(self.people) + self.n * 3) % len(LOOKS)]
        if yaw is None:
            tx, tz = facing if facing else (0.0, 0.0)
            yaw = face_towards(x, z, tx, tz) + self.rng.uniform(-8, 8)
        self.entries.append(person_entry(name, (x, y, z), yaw, look, gunman))
        self.people.append({"name": name, "x": x, "y": y, "z": z, "gunman": gunman,
                            "stout": look.get("stout", 1.0)})

    def gunman(self, distance, y=0.0, aside=0.0, look=None):
        """A gunman on the aim point's line, `distance` metres out (see aim_line below);
        `aside` moves him that far to the right of it (negative: left)."""
        d = distance / math.sqrt(2.0)
        s = aside / math.sqrt(2.0)
        self.nest(d + s, d - s, y)
        self.person(d + s, d - s, look=look, gunman=True, y=y)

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
            width = math.degrees(2 * math.atan(b["radius"] / distance))
            if width < MIN_BOTTLE_ANGLE:
                problems.append("%s looks too small to hit (%.2f degrees)" % (b["name"], width))
            end = b["centre"]
            clear = True
            for name, base, top, head in people_shapes:
                body = seg_seg_distance(EYE, end, base, top) - BODY_RADIUS
                skull = seg_seg_distance(EYE, end, head, head) - HEAD_RADIUS
                if min(body, skull) < PERSON_MARGIN + b["radius"]:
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
        if not self.stone:
            problems.append("no stone: the bullets that miss need something to stop at")
        problems += self.check_gunmen(people_shapes, blockers)
        self.safe = safe
        return problems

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
        return problems

    def summary(self):
        ds = [b["distance"] for b in self.bottle_list if "distance" in b]
        return {
            "threat": self.threat,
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


def polar(distance, degrees):
    a = math.radians(degrees)
    return distance * math.sin(a), distance * math.cos(a)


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
    L.gunman(17.5)
    L.person(-7.6, 16.2)
    L.wall(0, 18.8, 18.0, 2.8, depth=0.6)
    L.barrel(-4.4, 16.8)
    L.barrel(3.7, 17.0, red=True)
    L.tree(-11.0, 20.0, 6.0)
    return L


def level_5():
    L = Level(5, "Farm fence")
    L.ground = M.grass
    xs = [-6.0, -4.0, -2.0, 0.0, 2.0, 4.0, 6.0]
    zs = [15.2, 15.5, 15.7, 15.8, 15.7, 15.5, 15.2]
    for x, z in zip(xs, zs):
        L.post(x, z).bottles(1)
    for i in range(len(xs) - 1):
        L.rail(xs[i], zs[i], xs[i + 1], zs[i + 1])
    L.table(-3.5, 17.8, width=2.4).bottles(3)
    L.crate(4.6, 17.4, stack=2).bottles(1)
    L.barrel(-7.6, 16.6).bottles(1)
    L.person(-1.0, 18.2)
    L.person(2.0, 18.9)
    L.gunman(19.5)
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
    L.rock(6.3, 17.2, 1.6, 1.2, 1.4, slab=True).bottles(1)
    L.rock(-7.5, 18.4, 1.7, 1.3, 1.5, slab=True).bottles(1)
    L.crate(-2.4, 16.9).bottles(2)
    L.wall(1.5, 22.6, 7.0, 3.6, depth=0.8, cap=False)
    L.wall(-6.5, 23.2, 4.0, 2.2, depth=0.8, cap=False)
    L.person(-2.7, 19.8)
    L.person(1.7, 20.0)
    L.gunman(20.0)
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
    L.gunman(21.5)
    L.sill_house(-4.0, 27.5, 8.0, 5.0, 3.4, [(-0.7, 1.1), (0.7, 1.1)])
    L.sill_house(5.5, 28.5, 8.0, 5.0, 3.8, [(0.0, 1.2)])
    L.crate(-8.2, 19.5, stack=2)
    L.barrel(8.6, 20.0, red=True)
    return L


def level_8():
    L = Level(8, "Picnic")
    L.table(0.0, 21.0, width=6.0, depth=0.9, cloth=M.label_red).bottles(5)
    L.crate(-5.1, 22.0, stack=2).bottles(1)
    L.crate(5.4, 22.6).bottles(1)
    L.person(-1.5, 21.9)
    L.person(1.6, 22.0)
    L.person(-3.9, 23.6)
    L.gunman(23.0)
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
    L.gunman(28.0)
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
    L.crate(-3.2, 23.0, stack=2).bottles(1)
    L.barrel(3.6, 22.8).bottles(1)
    L.person(-5.3, 24.8)
    L.person(5.0, 25.0)
    L.person(1.2, 24.4)
    L.gunman(24.0)
    L.crate(-6.8, 23.6)
    L.barrel(7.0, 23.2, red=True)
    L.tree(-15.0, 30.0, 7.0)
    L.tree(15.5, 31.0, 6.0)
    return L


def level_11():
    L = Level(11, "Village square")
    for s in L.sill_house(-6.2, 29.0, 7.5, 5.0, 4.8, [(-0.65, 1.1), (0.65, 1.1), (0.0, 3.0)]):
        s.bottles(1 if s.top > 2 else 2)
    for s in L.sill_house(6.0, 31.0, 7.5, 5.0, 4.8, [(-0.65, 1.1), (0.65, 1.1), (0.0, 3.0)]):
        s.bottles(1 if s.top > 2 else 2)
    L.barrel(-1.3, 25.0).bottles(1)
    L.barrel(1.1, 25.7, red=True).bottles(1)
    L.person(-2.7, 26.6)
    L.person(2.6, 27.2)
    L.person(-8.4, 25.6)
    L.person(8.2, 27.0)
    L.gunman(26.0)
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
    L.person(-1.3, 27.7)
    L.person(1.3, 27.9)
    L.person(3.4, 27.1)
    L.person(-3.6, 28.6)
    L.gunman(26.0)
    L.sill_house(0.0, 33.5, 11.0, 6.0, 3.6, [(-0.8, 1.1), (0.8, 1.1)])
    L.tree(-10.0, 31.0, 6.0)
    return L


def level_13():
    L = Level(13, "Frontier town")
    L.table(-8.0, 21.0, width=2.4).bottles(3)
    L.table(7.6, 22.0, width=2.4).bottles(3)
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
    L.gunman(31.0)
    L.gunman(36.0, aside=1.5)
    L.windmill(24.0, 52.0)
    L.tree(-18.0, 30.0, 7.0)
    return L


def level_14():
    L = Level(14, "Canyon camp")
    L.ground = M.quarry
    L.wall(-6.0, 27.0, 5.0, 1.4, depth=0.6).bottles(3)
    L.wall(6.2, 28.0, 5.0, 1.4, depth=0.6).bottles(3)
    for d, a in ((31.0, -32.0), (34.0, -20.0), (33.0, 22.0), (36.0, 34.0)):
        x, z = polar(d, a)
        L.rock(x, z, 1.9, 1.4, 1.7, red=True, slab=True).bottles(1)
    L.stall(-2.2, 32.0).bottles(3)
    L.stall(3.6, 34.0, awning=M.cloth_stripe).bottles(3)
    for t in L.tower(0.6, 39.5, 3.0, 5.0):
        t.bottles(1)
    L.barrel(0.4, 26.0).bottles(1)
    L.person(-6.4, 28.4)
    L.person(6.6, 29.4)
    L.person(0.9, 33.6)
    L.person(-4.6, 33.2)
    L.gunman(32.0)
    L.gunman(38.0, aside=1.5)
    for d, a, s in ((44.0, -40.0, 10.0), (46.0, -10.0, 12.0), (45.0, 25.0, 11.0), (42.0, 52.0, 9.0)):
        x, z = polar(d, a)
        L.rock(x, z, s, s * 0.75, s * 0.8, red=True)
    return L


def level_15():
    L = Level(15, "Last stand")
    # four bullets for four bottles in fifteen seconds: big bottles, but people close by
    L.crate(-4.6, 23.2, stack=2).bottles(1, scale=0.8)
    L.crate(-1.2, 25.6, stack=2).bottles(1, scale=0.8)
    L.crate(2.1, 24.2, stack=2).bottles(1, scale=0.8)
    L.crate(5.2, 26.2, stack=2).bottles(1, scale=0.8)
    L.person(-2.9, 24.6)
    L.person(0.5, 26.2)
    L.person(3.7, 25.4)
    L.gunman(25.0)
    L.wall(0.0, 30.0, 16.0, 3.0, depth=0.8)
    L.tower(-10.0, 31.0, 3.0, 5.5)
    L.tower(10.0, 31.0, 3.0, 5.5)
    return L


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9, level_10,
          level_11, level_12, level_13, level_14, level_15]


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


# ---------------------------------------------------------------------------------------------
# User interface helpers (layout units of a 1280 x 720 screen, scaled to the real one)

REF = [1280, 720]
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.84, 0.3, 1]


def rect(anchor, pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "anchored_position": list(pos), "size_delta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
            "anchored_position": [0, 0], "size_delta": [0, 0]}


def image(sprite=None, colour=None, raycast=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if colour:
        c["color"] = list(colour)
    if raycast is not None:
        c["raycast_target"] = raycast
    return c


def text(value, size, colour=WHITE, align="middle_center", bold=True):
    return {"type": "Text", "text": value, "font_size": size, "color": list(colour), "alignment": align,
            "bold": bold}


def ui(name, components, children=None, active=None):
    return obj(name, components=components, children=children, layer="UI", active=active)


def label(name, value, size, anchor, pos, box, colour=WHITE, align="middle_center", pivot=None, shadow=True):
    """A text, as a list of entries: a soft drop shadow drawn first (a sibling just before it)
    and the text itself. Texts that the game rewrites get no shadow: it would keep the old text."""
    entries = []
    if shadow:
        entries.append(ui(name + "Shadow", [rect(anchor, (pos[0] + 2, pos[1] - 3), box, pivot),
                                            text(value, size, [0, 0, 0, 0.55], align)]))
    entries.append(ui(name, [rect(anchor, pos, box, pivot), text(value, size, colour, align)]))
    return entries


def button(name, sprite, anchor, pos, size, caption=None, caption_size=30, on_click=None, pivot=None,
           active=None):
    b = {"type": "Button", "pressed_color": [0.8, 0.8, 0.8, 1]}
    if on_click:
        b["on_click"] = on_click
    kids = None
    if caption:
        kids = [ui("Text", [stretch(), text(caption, caption_size)])]
    return ui(name, [rect(anchor, pos, size, pivot), image(sprite), b], kids, active=active)


def icon(name, sprite, anchor, pos, size, pivot=None):
    return ui(name, [rect(anchor, pos, size, pivot), image(sprite, raycast=False)])


def pill(name, anchor, pos, size, pivot=None):
    return ui(name, [rect(anchor, pos, size, pivot), image("textures/ui/panel_hud.png", raycast=False)])


HOLDER = "@Player/Main Camera/GunAndHands"
RIFLES = [HOLDER + "/2", HOLDER + "/3", HOLDER + "/4"]
SCOPE_IMAGES = ["ScopeImage2x", "ScopeImage4x", "ScopeImage8x"]


def scope_button(anchor, pos, size):
    """Each press zooms the rifle in hand in or out (the camera's "2xZoom", "4xZoom", "8xZom")
    and asks for the scope overlay; with the pistol it shows a note."""
    b = button("btnScope", "textures/ui/btn_scope.png", anchor, pos, size)
    b["components"].append({"type": "Scope_On_Off", "mainCamera": "@Player/Main Camera#Animator",
                            "Guns": RIFLES,
                            "Scope_Image": ["@CanvasInput/Canvas/Panel/" + n for n in SCOPE_IMAGES],
                            "Note_MessgeSe": "prefabs/note_pistol.json"})
    return b


def play_overlay():
    """CanvasInput / Canvas / Panel: level, time, bottles, bullets, fire, scope and alarm-off."""
    level, bullets, tl, tr, top = 1, RULES[1][2], (0, 1), (1, 1), (0.5, 1)
    items = [
        # level number, top left
        pill("hudLevel", tl, (20, -16), (236, 72)),
        icon("icoLevel", "textures/ui/icon_level.png", tl, (30, -22), (58, 58)),
        *label("lblLevel", "LEVEL", 24, tl, (94, -16), (96, 72), GOLD, "middle_left"),
        *label("txtlevelno", " %d" % level, 40, tl, (180, -16), (80, 72), WHITE, "middle_left", shadow=False),
        # time, top centre, with the alarm-off button beside it
        pill("hudTime", top, (0, -16), (300, 72)),
        icon("icoTime", "textures/ui/icon_timer.png", top, (-116, -22), (58, 58)),
        *label("txttimner", "Time : %d" % RULES[1][0], 40, top, (30, -16), (240, 72), shadow=False),
        button("btnOffAlarm", "textures/ui/btn_alarm_off.png", top, (190, -14), (76, 76), pivot=(0.5, 1),
               on_click=[HOLDER + "#GameOver.OnClickOffAlarm"]),
        # bottles broken of bottles placed, top right
        pill("hudBottles", tr, (-20, -16), (250, 72)),
        icon("icoBottle", "textures/ui/icon_bottle.png", tr, (-212, -20), (32, 64)),
        ui("txtScore", [rect(tr, (-128, -16), (74, 72)), text("  0", 40, WHITE, "middle_right"),
                        {"type": "ScoreCollectin"}]),
        *label("lblOf", "/", 36, tr, (-100, -16), (30, 72), [1, 1, 1, 0.7]),
        *label("TotalBottle", " 0", 40, tr, (-24, -16), (76, 72), GOLD, "middle_left", shadow=False),
        # bullets left, under the bottles
        pill("hudAmmo", tr, (-20, -96), (170, 64)),
        icon("icoAmmo", "textures/ui/icon_bullet.png", tr, (-146, -100), (28, 56)),
        *label("txtShootCount", str(bullets), 36, tr, (-30, -96), (100, 64), WHITE, "middle_center", shadow=False),
        # scope and fire, bottom right; the scope button's behaviour listens to its own button
        scope_button((1, 0), (-78, 268), (124, 124)),
        button("btnshoot", "textures/ui/btn_fire.png", (1, 0), (-34, 34), (214, 214),
               on_click=[HOLDER + "#PlayerTendency.OnClickgun_fire"]),
    ]
    # The scope picture objects of weapons 1, 2, 3: the overlay (Crosshairs) draws the scope itself,
    # and zooming out hides these.
    items += [ui(name, [stretch()], active=False) for name in SCOPE_IMAGES]
    panel = ui("Panel", [stretch()], items)
    canvas = ui("Canvas", [{"type": "Canvas", "sort_order": 0, "reference_resolution": REF, "match": 1.0}], [panel])
    return obj("CanvasInput", children=[canvas], layer="UI")


RESULT_PANEL = "@CanvasGameOver/GameOverPanel"


def result_overlay():
    """CanvasGameOver / its first child, the result panel (shown by the referee)."""
    c = (0.5, 0.5)
    items = [
        ui("Frame", [rect(c, (0, 0), (660, 500)), image("textures/ui/panel_result.png", raycast=False)]),
        ui("FrameShade", [rect(c, (0, -30), (600, 330)), image(None, (0.05, 0.07, 0.12, 0.5), raycast=False)]),
        *label("lblTitle", "LEVEL RESULT", 40, c, (0, 196), (600, 80), WHITE),
        # the level flag, not a trophy: the same panel tells of a loss
        icon("icoLevel", "textures/ui/icon_level.png", c, (-250, 196), (70, 70)),
        # the greeting has room for two lines ("COMPLETED \n Wait for new levels"); it and the
        # result line are never both shown, but they do not share any room either
        *label("txtgreeting", "", 46, c, (0, 60), (600, 130), GOLD, shadow=False),
        *label("txtresult", "", 40, c, (0, -48), (600, 80), [1.0, 0.5, 0.4, 1], shadow=False),
        # After a loss (and after the last level) the replay button shows, after any other finish
        # the next-level one: never both, so they share the place of the panel's main action.
        button("btnMainMenu", "textures/ui/btn_blue.png", c, (-206, -170), (196, 76), "MENU", 28,
               on_click=[RESULT_PANEL + "#UIGameOver.OnClickMainMenu"]),
        button("btnMoreGames", "textures/ui/btn_blue.png", c, (0, -170), (196, 76), "MORE GAMES", 24,
               on_click=[RESULT_PANEL + "#UIGameOver.OnClickMoreGames"]),
        button("btnreplay", "textures/ui/btn_orange.png", c, (206, -170), (196, 76), "REPLAY", 28,
               on_click=[RESULT_PANEL + "#UIGameOver.OnClickReplayBtn"]),
        button("btnnextLevel", "textures/ui/btn_green.png", c, (206, -170), (196, 76), "NEXT LEVEL", 26,
               on_click=[RESULT_PANEL + "#UIGameOver.OnClickNextLvl"]),
    ]
    panel = ui(RESULT_PANEL.split("/")[-1], [stretch(), image(None, (0, 0, 0, 0.55)), {"type": "UIGameOver"}], items,
               active=False)
    return obj("CanvasGameOver", components=[{"type": "Canvas", "sort_order": 10, "reference_resolution": REF,
                                              "match": 1.0}], children=[panel], layer="UI")


# ---------------------------------------------------------------------------------------------
# The player


def player():
    holder = obj("GunAndHands", None, None, None, [
        audio(),
        # The volume enemy bullets must reach: round the eye, so that it covers a gunman's muzzle
        # height (PLAYER_LOW to PLAYER_HIGH) however the view is tilted.
        {"type": "CapsuleCollider", "trigger": True, "radius": PLAYER_RADIUS, "height": PLAYER_HEIGHT},
        {"type": "GameOver", "levelfinishSound": "sounds/level_finish.wav", "playerDead": "sounds/level_lost.wav",
         "timeupsound": "@./Alarm#AudioSource"},
        {"type": "PlayerTendency",
         "bullet": "@./Muzzle",
         "bullet_shot": "prefabs/player_bullet.json",
         "blood_particals": "prefabs/blood_spray.json",
         "gun_point_partical": "prefabs/stone_impact.json",
         "golistartpos": "@./Muzzle",
         "gun_shoot_sound": "sounds/pistol_shot.wav",
         "Gun_reload_sound": "sounds/scope_zoom.wav",
         "bulletSound1": "sounds/enemy_shot.wav",  # the shot echoing down the range
         "bulletSound2": "sounds/rifle_shot.wav",
         "txtShootCount": "@CanvasInput/Canvas/Panel/txtShootCount#Text",
         "bloodHitPrtcl": "prefabs/blood_hit.json",
         "bloodSpry": "prefabs/blood_spray.json",
         "Gun1": "@./1", "Gun2": "@./2", "Gun3": "@./3", "Gun4": "@./4"},
    ], weapons() + [
        # Bullets leave from the middle of the view, so they fly down the line of the crosshair.
        obj("Muzzle", (0, 0, 0.6)),
        obj("Alarm", components=[audio("sounds/time_alarm.wav", loop=True)]),
    ], layer="Ignore Raycast")
    camera = obj("Main Camera", None, None, None, [
        {"type": "Camera", "field_of_view": 60, "near": 0.1, "far": 1200},
        {"type": "Skybox", "material": M.sky_evening},
        {"type": "AudioListener"},
        # the scope's zoom states ("2xZoom", "4xZoom", "8xZom") live in the scope's own controller
        {"type": "Animator", "controller": "anim/zoom.controller.json"},
        {"type": "Touch_ScreenMove"},
        {"type": "Crosshairs", "crosshairTexture": "textures/crosshair.png", "Guns": RIFLES,
         "Scope": ["textures/scope_2x.png", "textures/scope_4x.png", "textures/scope_8x.png"]},
    ], [holder])
    return obj("Player", EYE, None, None, None, [obj("Rig"), camera])


def gameplay(levels, shared):
    sun = obj("Directional Light", None, (48, -28, 0), None,
              [{"type": "Light", "color": [1.0, 0.93, 0.82], "intensity": 1.1}])
    objects = [
        player(),
        play_overlay(),
        result_overlay(),
        obj("Scripts", components=[{"type": "GampPlayLoader", "maincam4sky": "@Player/Main Camera",
                                    "suns_sky": M.sky_sunny}]),
        obj("Bakcground_musics", components=[audio("sounds/music_loop.wav", loop=True, awake=True, volume=0.45)]),
        obj("Sound", components=[audio("sounds/glass_break.wav")]),
        # The gunmen's shared aim point, at the player's eye (see AIM_START).
        obj("bulletRoundFig", AIM_START),
        sun,
        shared,
    ] + [lv.entry() for lv in levels]
    return {
        "scene": "GamePlay",
        "settings": {"fog": True, "fog_colour": [0.84, 0.7, 0.58, 1], "fog_start": 45, "fog_end": 320,
                     "ambient": [0.46, 0.45, 0.5], "queries_hit_triggers": False},
        "objects": objects,
    }


def mainmenu():
    """The title screen: a sunny corner of the range behind the game's name and the play button."""
    rng = random.Random(99)
    table = [part("Top", "box", M.wood, (0, 0.87, 0), (3.2, 0.06, 0.8)),
             part("Cloth", "box", M.label_red, (0, 0.75, -0.405), (3.05, 0.24, 0.01))]
    for sx in (-1, 1):
        for sz in (-1, 1):
            table.append(part("Leg", "box", M.wood_dark, (sx * 1.5, 0.42, sz * 0.3), (0.08, 0.84, 0.08)))
    bottles = []
    glasses = [M.glass_green, M.glass_brown, M.glass_clear, M.glass_blue, M.glass_green, M.glass_brown, M.glass_blue]
    for i, g in enumerate(glasses):
        scale = 0.36 + 0.06 * (i % 3)
        kids = [part("Label", "cylinder", LABELS[i % 3], (0, -0.19, 0), (0.29, 0.13, 0.29))] if g != M.glass_clear else []
        if g in (M.glass_green, M.glass_brown):
            kids.append(part("Cap", "cylinder", M.bottle_cap, (0, 0.478, 0), (0.12, 0.012, 0.12)))
        bottles.append(obj("Bottle", (-1.35 + i * 0.45, 0.9 + scale / 2, 4.2 + rng.uniform(-0.15, 0.15)),
                           (0, rng.uniform(0, 360), 0), scale, [mesh("bottle", g)], kids or None))
    backdrop = [
        part("Ground", "plane", M.ground, (0, 0, 60), 40),
        obj("Table", (0, 0, 4.2), None, None, None, table),
        obj("Wall", (0, 1.4, 6.6), None, (11, 2.8, 0.6), [mesh("box", stone_material(11, 2.8))]),
        obj("Crates", (-2.7, 0, 4.9), (0, 20, 0), None, None, [
            part("Box", "box", M.crate, (0, 0.35, 0), 0.7), part("Box", "box", M.crate, (0.05, 1.05, 0), 0.7, (0, 12, 0))]),
        obj("Barrel", (2.9, 0, 4.7), None, None, None, [
            part("Drum", "cylinder", M.metal_red, (0, 0.46, 0), (0.6, 0.46, 0.6)),
            part("Rim", "cylinder", M.rust, (0, 0.8, 0), (0.62, 0.02, 0.62))]),
        obj("Target", (1.8, 0, 6.15), None, None, None, [
            part("Ring", "cylinder", M.target_red if i % 2 == 0 else M.target_white, (0, 1.5, -0.04 - i * 0.006),
                 (r, 0.01, r), (90, 0, 0)) for i, r in enumerate((0.9, 0.7, 0.5, 0.3, 0.12))]),
        obj("Tree", (-9.5, 0, 15.0), None, None, None, [
            part("Trunk", "cylinder", M.bark, (0, 2.0, 0), (0.4, 2.0, 0.4)),
            part("Crown", "sphere", M.leaves, (0, 4.6, 0), (4.2, 3.2, 4.2))]),
        obj("Tree", (10.0, 0, 16.0), None, None, None, [
            part("Trunk", "cylinder", M.bark, (0, 2.2, 0), (0.4, 2.2, 0.4)),
            part("Crown", "sphere", M.leaves_dry, (0, 5.0, 0), (4.6, 3.4, 4.6))]),
    ] + bottles
    for i in range(9):
        a = -70 + i * 17
        x, z = polar(rng.uniform(150, 200), a)
        backdrop.append(part("Hill", "sphere", M.hill if i % 3 else M.hill_dry, (x, -4, z),
                             (rng.uniform(70, 110), rng.uniform(22, 36), 50), (0, a + 90, 0)))
    title = [
        *label("txtTitle", "Shardwick", 120, (0.5, 0.5), (0, 220), (1000, 150), GOLD),
        *label("txtTagline", "Break the bottles. Spare the people.", 34, (0.5, 0.5), (0, 130), (1000, 60), WHITE),
        # The play action is bound with the menus (weapon and level selection come first).
        button("btnPlay", "textures/ui/btn_green.png", (0.5, 0.5), (0, -230), (340, 104), "PLAY", 48),
    ]
    return {
        "scene": "Mainmenu",
        "settings": {"fog": True, "fog_colour": [0.76, 0.85, 0.94, 1], "fog_start": 40, "fog_end": 300,
                     "ambient": [0.48, 0.47, 0.5]},
        "objects": [
            obj("GameLoader", components=[{"type": "GameLoader"}]),
            obj("Main Camera", (0, 1.5, 0.6), (5, 0, 0), None, [
                {"type": "Camera", "field_of_view": 55},
                {"type": "Skybox", "material": M.sky_sunny},
                {"type": "AudioListener"},
            ]),
            obj("Directional Light", None, (45, -30, 0), None,
                [{"type": "Light", "color": [1.0, 0.95, 0.86], "intensity": 1.1}]),
            obj("Backdrop", children=backdrop),
            obj("MenuCanvas", components=[{"type": "Canvas", "sort_order": 0, "reference_resolution": REF,
                                           "match": 1.0}], layer="UI", children=[
                ui("MenuPanel", [stretch()], title),
            ]),
        ],
    }


# ---------------------------------------------------------------------------------------------


def build():
    ANIMS.update(people_animations())
    shared, shared_blockers = scenery()
    levels = [make() for make in LEVELS]
    failures = []
    for lv in levels:
        for problem in lv.check(shared_blockers):
            failures.append("level %d (%s): %s" % (lv.n, lv.title, problem))
    OUT.put("scenes/gameplay.scene.json", gameplay(levels, shared))
    OUT.put("scenes/mainmenu.scene.json", mainmenu())
    return levels, failures


def print_table(levels):
    print("%-3s %-16s %-11s %-15s %-7s %s" % ("lv", "title", "distance", "bottles c/p/n", "people", "props"))
    for lv in levels:
        s = lv.summary()
        people = "%d" % s["people"] + (" (%d gun, %2.0f%%)" % (s["gunmen"], 100 * s["threat"])
                                       if s["gunmen"] else "")
        print("%-3d %-16s %4.1f-%4.1f m  %2d / %2d / %2d     %-9s %s" % (
            s["level"], s["title"], s["distance"][0], s["distance"][1], s["clear"], s["placed"], s["needed"],
            people, s["props"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="check the levels and write nothing")
    parser.add_argument("--out", default=ASSETS, help="the asset folder to write into")
    parser.add_argument("--quiet", action="store_true", help="print nothing but problems")
    parser.add_argument("--bottles", action="store_true", help="also list every bottle's aim and line")
    args = parser.parse_args()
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
