"""The player's weapons and their clips."""

from .entries import add, limb, obj, part
from .materials import M
from .people import clip


# ---------------------------------------------------------------------------------------------
# The player's weapons: built in the weapon holder's space (+z the way the view looks), set at
# the lower right of the view. Each carries the clip-name animation the weapon code plays. The
# slides, frames, stocks, scopes and hands are the game's own shapes (src/weapon/GunMeshes.h),
# each built in its gun's space, so they sit at the gun's origin.

PISTOL_POS = (0.17, -0.17, 0.5)
PISTOL_ROT = (0.0, -3.0, 0.0)
RIFLE_POS = (0.15, -0.17, 0.42)
RIFLE_ROT = (0.0, -2.0, 0.0)
ORIGIN = (0, 0, 0)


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


def arm_parts(right_hand, right_tilt, left_hand):
    """Gloved hands closed round the grip (tilted `right_tilt` degrees, its top forward) and,
    mirrored, under the fore-end, with forearms that run down and out of the view rather than
    back towards the eye."""
    parts = [part("RightHand", "hand_grip", M.glove, right_hand, 1.0, (right_tilt, 0, 0)),
             limb("RightSleeve", "capsule", M.sleeve, add(right_hand, (0.012, -0.055, -0.03)),
                  add(right_hand, (0.1, -0.37, -0.2)), 0.066),
             limb("RightCuff", "cylinder", M.cuff, add(right_hand, (0.012, -0.05, -0.025)),
                  add(right_hand, (0.02, -0.085, -0.045)), 0.068)]
    if left_hand:
        parts += [part("LeftHand", "hand_grip", M.glove, left_hand, (-1, 1, 1), (-90, 0, 0)),
                  limb("LeftSleeve", "capsule", M.sleeve, add(left_hand, (-0.02, -0.035, -0.035)),
                       add(left_hand, (-0.2, -0.36, -0.14)), 0.066)]
    return parts


def pistol():
    parts = [
        part("Slide", "pistol_slide", M.gun_metal),
        part("Frame", "pistol_frame", M.gun_black),
        part("Grips", "pistol_grips", M.gun_wood),
        part("Muzzle", "cylinder", M.gun_black, (0, 0.046, 0.146), (0.012, 0.002, 0.012), (90, 0, 0)),
        part("FrontSight", "box", M.gun_black, (0, 0.068, 0.133), (0.005, 0.008, 0.01)),
        part("RearSight", "box", M.gun_black, (0, 0.068, -0.036), (0.024, 0.009, 0.008)),
        part("Barrel", "cylinder", M.gun_metal, (0, 0.046, 0.146), (0.016, 0.001, 0.016), (90, 0, 0)),
    ] + arm_parts((0.0, -0.05, -0.025), 12, None)
    idle = sway_clip("pistol_idle", PISTOL_POS, PISTOL_ROT)
    fire = recoil_clip("Pistol", "pistol_fire", PISTOL_POS, PISTOL_ROT, 0.05, 0.012, 9.0, 0.28, extra=[
        ("Slide", "position", [(0, ORIGIN), (0.03, (0, 0, -0.04)), (0.12, ORIGIN)]),
    ])
    return obj("1", PISTOL_POS, PISTOL_ROT, None, [
        {"type": "Animation", "clips": [idle, fire], "clip": idle, "play_automatically": True},
    ], parts, active=False)


SCOPE_Y = 0.074
SCOPES = {"2x": ("scope_short", 0.22, 0.021), "4x": ("scope_medium", 0.28, 0.027),
          "8x": ("scope_long", 0.36, 0.035)}


def scope_parts(layout, z=0.02):
    """The scope centred at `z`, on two rings."""
    shape, length, objective = SCOPES[layout]
    return [
        part("Scope", shape, M.gun_black, (0, SCOPE_Y, z)),
        part("ScopeLens", "cylinder", M.lens, (0, SCOPE_Y, z - 0.003 + length / 2),
             (objective * 1.76, 0.002, objective * 1.76), (90, 0, 0)),
        part("ScopeRingFront", "cylinder", M.gun_black, (0, SCOPE_Y, z + 0.05), (0.034, 0.008, 0.034), (90, 0, 0)),
        part("ScopeRingRear", "cylinder", M.gun_black, (0, SCOPE_Y, z - 0.07), (0.034, 0.008, 0.034), (90, 0, 0)),
        part("ScopeMountFront", "box", M.gun_black, (0, 0.045, z + 0.05), (0.02, 0.03, 0.018)),
        part("ScopeMountRear", "box", M.gun_black, (0, 0.045, z - 0.07), (0.02, 0.03, 0.018)),
    ]


def carbine_parts():
    """The 2x: a lever-action carbine, walnut, brass and blued steel, a tube magazine under its
    short barrel, a loop lever under the grip and a low scope mounted forward on the barrel."""
    return [
        part("Receiver", "box", M.brass, (0, 0.0, 0.02), (0.036, 0.062, 0.22)),
        part("Stock", "stock_sporter", M.gun_wood),
        part("Barrel", "cylinder", M.gun_metal, (0, 0.016, 0.33), (0.019, 0.2, 0.019), (90, 0, 0)),
        part("TubeMagazine", "cylinder", M.gun_metal, (0, -0.012, 0.32), (0.016, 0.17, 0.016), (90, 0, 0)),
        part("BarrelBand", "cylinder", M.gun_black, (0, 0.004, 0.3), (0.046, 0.008, 0.046), (90, 0, 0)),
        part("FrontSight", "box", M.gun_black, (0, 0.031, 0.52), (0.004, 0.012, 0.01)),
        part("Lever", "trigger_lever", M.gun_metal, (0, -0.048, -0.02)),
        part("Hammer", "box", M.gun_black, (0, 0.03, -0.085), (0.008, 0.02, 0.012), (-25, 0, 0)),
    ]


def tactical_parts():
    """The 4x: a gas-operated rifle in tan and black: a railed hand guard, a curved magazine, a
    pistol grip and a skeleton stock behind a buffer tube, a flash hider on the muzzle."""
    return [
        part("Upper", "box", M.gun_black, (0, 0.008, 0.0), (0.042, 0.046, 0.26)),
        part("Lower", "box", M.gun_tan, (0, -0.03, -0.01), (0.038, 0.04, 0.2)),
        part("Handguard", "box", M.gun_tan, (0, 0.006, 0.25), (0.052, 0.052, 0.24)),
        part("Rail", "box", M.gun_black, (0, 0.034, 0.14), (0.022, 0.008, 0.46)),
        part("RailLeft", "box", M.gun_black, (-0.028, 0.006, 0.25), (0.006, 0.016, 0.2)),
        part("RailRight", "box", M.gun_black, (0.028, 0.006, 0.25), (0.006, 0.016, 0.2)),
        part("Barrel", "cylinder", M.gun_black, (0, 0.006, 0.44), (0.018, 0.09, 0.018), (90, 0, 0)),
        part("FlashHider", "cylinder", M.gun_metal, (0, 0.006, 0.55), (0.026, 0.025, 0.026), (90, 0, 0)),
        part("Magazine", "magazine_curved", M.gun_black),
        part("Stock", "stock_tactical", M.gun_tan),
        part("TriggerGuard", "trigger_lever", M.gun_black, (0, -0.05, -0.01), (0.9, 0.6, 0.7)),
        part("ChargingHandle", "box", M.gun_black, (0, 0.03, -0.13), (0.03, 0.01, 0.02)),
    ]


def precision_parts():
    """The 8x: a bolt-action precision rifle: a heavy barrel with a muzzle brake, an olive stock
    with a raised cheek piece and a folded bipod, and the bolt the shot cycles."""
    return [
        part("Receiver", "cylinder", M.gun_metal, (0, 0.0, 0.02), (0.044, 0.15, 0.044), (90, 0, 0)),
        part("Stock", "stock_precision", M.gun_olive),
        part("Barrel", "cylinder", M.gun_black, (0, 0.004, 0.42), (0.026, 0.25, 0.026), (90, 0, 0)),
        part("MuzzleBrake", "box", M.gun_black, (0, 0.004, 0.69), (0.036, 0.03, 0.05)),
        part("Magazine", "box", M.gun_black, (0, -0.072, 0.04), (0.03, 0.04, 0.07)),
        obj("Bolt", (0.03, 0.02, -0.03), children=[
            part("BoltBody", "box", M.gun_metal, (0, 0, 0), (0.02, 0.02, 0.06)),
            part("BoltKnob", "sphere", M.gun_metal, (0.025, 0, 0), 0.026),
        ]),
    ]


def rifle_gun_parts(layout):
    body = {"2x": carbine_parts, "4x": tactical_parts, "8x": precision_parts}[layout]()
    return body + scope_parts(layout, 0.2 if layout == "2x" else 0.02)


RIGHT_HAND = (0.0, -0.072, -0.085)
LEFT_HAND = (0.0, -0.03, 0.24)
GRIP_TILT = {"2x": 22, "4x": 16, "8x": 10}


def rifle(name, layout, fire_name, file):
    """layout: which of the four named parts holds the arms and which the gun; the other two
    are empty anchors. The scope hides the named parts while zoomed."""
    arms = arm_parts(RIGHT_HAND, GRIP_TILT[layout], LEFT_HAND)
    gun = rifle_gun_parts(layout)
    if layout == "8x":
        groups = {"Character": [], "Gun": [], "Hand": arms, "Dummy02": gun}
    elif layout == "2x":
        # the 2x zoom hides "Character" alone: the rifle goes with the arms, so that none of
        # it shows inside the scope
        groups = {"Character": arms + gun, "Gun": [], "Hand": [], "Dummy02": []}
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
            rifle("2", "2x", "Gun2", "rifle2x"),
            rifle("3", "4x", "Gun2", "rifle4x"),
            rifle("4", "8x", None, "rifle8x")]
