"""The people on the range: their clips, controllers and entries."""

from .entries import audio, obj, part
from .materials import M
from .writer import OUT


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


# Relaxed: the arms hang close to the body, a little forward, the hands by the thighs.
ARM_L_REST = (4.0, 0.0, -2.5)
ARM_R_REST = (4.0, 0.0, 2.5)
GUNMAN_AIM_ARM = (-90.0, 0.0, 0.0)   # the right arm straight ahead: the rifle lies along it


def people_animations():
    """Idle, aim and fall for people; a slow look-around for heads."""
    idle_a = clip("Idle", "person_idle_a", 3.2, [
        ("Model", "position", [(0, (0, 0, 0)), (1.6, (0, 0.008, 0)), (3.2, (0, 0, 0))]),
        ("Model/ArmL", "rotation", [(0, ARM_L_REST), (1.6, (7, 0, -4)), (3.2, ARM_L_REST)]),
        ("Model/ArmR", "rotation", [(0, ARM_R_REST), (1.6, (1, 0, 4)), (3.2, ARM_R_REST)]),
    ], loop=True)
    # Hands clasped in front, swaying a little (straight arms held wide read as a mannequin).
    idle_b = clip("Idle", "person_idle_b", 2.6, [
        ("Model", "rotation", [(0, (0, -3, 0)), (1.3, (0, 3, 0)), (2.6, (0, -3, 0))]),
        ("Model/ArmL", "rotation", [(0, (-18, -10, 10)), (1.3, (-20, -10, 9)), (2.6, (-18, -10, 10))]),
        ("Model/ArmR", "rotation", [(0, (-18, 10, -10)), (1.3, (-20, 10, -9)), (2.6, (-18, 10, -10))]),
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


def shirt_details(look, shirt, stout):
    """A civilian's shirt: an open collar, a button strip down the front and a breast pocket."""
    trim = M.cloth_trim_grey if look["shirt"] in (3, 4) else M.cloth_trim
    return [
        part("Collar", "cylinder", shirt, (0, 1.465, 0.0), (0.2 * stout, 0.022, 0.15 * stout)),
        part("CollarL", "box", shirt, (-0.045, 1.46, 0.075 * stout), (0.06, 0.016, 0.05), (0, -28, 0)),
        part("CollarR", "box", shirt, (0.045, 1.46, 0.075 * stout), (0.06, 0.016, 0.05), (0, 28, 0)),
        part("Placket", "box", trim, (0, 1.16, 0.131 * stout), (0.022, 0.5, 0.006)),
        part("Pocket", "box", shirt, (-0.085 * stout, 1.27, 0.124 * stout), (0.075, 0.07, 0.01)),
        part("PocketFlap", "box", trim, (-0.085 * stout, 1.305, 0.128 * stout), (0.077, 0.012, 0.01)),
    ]


def gunman_gear(stout):
    """A vest of pouches over the camo, and high boots."""
    gear = [
        part("Vest", "box", M.vest, (0, 1.18, 0), (0.45 * stout, 0.4, 0.29 * stout)),
        part("StrapL", "box", M.vest, (-0.11, 1.42, 0), (0.07, 0.1, 0.27 * stout)),
        part("StrapR", "box", M.vest, (0.11, 1.42, 0), (0.07, 0.1, 0.27 * stout)),
        part("BootL", "box", M.boots, (-0.1, 0.1, 0.03), (0.13, 0.2, 0.27)),
        part("BootR", "box", M.boots, (0.1, 0.1, 0.03), (0.13, 0.2, 0.27)),
    ]
    for i, x in enumerate((-0.13, 0.0, 0.13)):
        gear.append(part("Pouch%d" % i, "box", M.pouch, (x * stout, 1.06, 0.16 * stout), (0.1, 0.12, 0.06)))
    return gear


def person_entry(name, pos, yaw, look, gunman, round_template="prefabs/enemy_bullet.json"):
    skin = M.skins[look["skin"]]
    shirt = M.camo if gunman else M.shirts[look["shirt"]]
    legs = M.camo if gunman else M.trousers[look["trousers"]]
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
                # The glint warns for the last second before his shot is due (MuzzleGlint).
                obj("Muzzle", (0, -0.5, 0), (90, 0, 0), None,
                    [{"type": "MuzzleGlint", "glint": "@./Glint"}],
                    [obj("Glint", None, None, None, None,
                         [part("Flash", "sphere", M.glint, (0, 0, 0.05), 0.5),
                          part("Streak", "sphere", M.glint, (0, 0, 0.05), (1.3, 0.09, 0.09))],
                         active=False)]),
            ]))
        rest = ARM_L_REST if side == "L" else ARM_R_REST
        return obj("Arm" + side, (sx * 0.255 * stout, 1.43, 0), rest, None, None, pieces)

    # A face that reads in the scope: whites of the eyes round dark irises, brows of the hair's
    # colour, a nose and a mouth.
    brows = M.hairs[look["hair"]] if look["hair"] is not None and not gunman else M.hairs[0]
    head_parts = [
        part("Skull", "sphere", skin, (0, 0, 0), (0.23, 0.27, 0.245)),
        part("Nose", "sphere", skin, (0, -0.02, 0.118), (0.04, 0.06, 0.05)),
        part("EyeWhiteL", "sphere", M.eye_white, (-0.046, 0.022, 0.1), (0.052, 0.034, 0.026)),
        part("EyeWhiteR", "sphere", M.eye_white, (0.046, 0.022, 0.1), (0.052, 0.034, 0.026)),
        part("EyeL", "sphere", M.eyes, (-0.045, 0.021, 0.112), (0.025, 0.027, 0.008)),
        part("EyeR", "sphere", M.eyes, (0.045, 0.021, 0.112), (0.025, 0.027, 0.008)),
        part("BrowL", "box", brows, (-0.047, 0.056, 0.104), (0.05, 0.011, 0.012), (0, 0, -7)),
        part("BrowR", "box", brows, (0.047, 0.056, 0.104), (0.05, 0.011, 0.012), (0, 0, 7)),
        part("Mouth", "sphere", M.lips, (0, -0.066, 0.103), (0.064, 0.02, 0.034)),
        part("EarL", "sphere", skin, (-0.115, 0.0, 0.0), (0.04, 0.07, 0.05)),
        part("EarR", "sphere", skin, (0.115, 0.0, 0.0), (0.04, 0.07, 0.05)),
    ]
    if gunman:
        # A gunman reads as one at any distance: a helmet, a dark mask over the lower face, a
        # vest of pouches over camo, boots and a rifle, where everyone else wears a bright shirt
        # with a collar and a bare face.
        head_parts += [part("Helmet", "sphere", M.helmet, (0, 0.075, -0.01), (0.27, 0.2, 0.28)),
                       part("HelmetRim", "cylinder", M.helmet, (0, 0.048, 0), (0.3, 0.012, 0.31)),
                       part("Mask", "sphere", M.mask, (0, -0.078, 0.035), (0.235, 0.16, 0.23))]
    elif look["hair"] is not None and not look.get("bald"):
        head_parts.append(part("Hair", "sphere", hair, (0, 0.045, -0.03), (0.245, 0.215, 0.24)))
    hat = None if gunman else look.get("hat")
    if hat:
        mat = {"straw": M.hat_straw, "dark": M.hat_dark, "cap": M.cap_red}[hat]
        if hat == "cap":
            head_parts += [part("Cap", "sphere", mat, (0, 0.07, -0.005), (0.25, 0.17, 0.255)),
                           part("Peak", "box", mat, (0, 0.055, 0.14), (0.18, 0.015, 0.1), (-8, 0, 0))]
        else:
            head_parts += [part("Brim", "cylinder", mat, (0, 0.085, 0), (0.42, 0.008, 0.42)),
                           part("Crown", "cylinder", mat, (0, 0.14, -0.005), (0.24, 0.055, 0.24))]
    if look.get("beard") and not gunman:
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
        part("Buckle", "box", M.buckle, (0, 0.88, 0.118 * stout), (0.05, 0.04, 0.012)),
        part("Neck", "cylinder", skin, (0, 1.5, 0), (0.1, 0.06, 0.1)),
        arm("L"), arm("R"), head,
    ] + (gunman_gear(stout) if gunman else shirt_details(look, shirt, stout)))
    control = ANIMS["gun"] if gunman else ANIMS[look.get("idle", "a")]
    components = [
        {"type": "CapsuleCollider", "center": [0, BODY_HEIGHT / 2, 0], "radius": BODY_RADIUS, "height": BODY_HEIGHT},
        {"type": "Animator", "controller": control},
        audio(),
    ]
    if gunman:
        # The marksman: he turns toward the shared aim point and fires along his muzzle.
        components.append({"type": "EnemyTendency", "enemyBullet": round_template,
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
