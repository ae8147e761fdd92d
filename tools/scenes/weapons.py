"""The player's weapons and their clips."""

from .entries import add, limb, obj, part
from .materials import M
from .people import clip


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
            rifle("2", 0.16, 0.05, "2x", "Gun2", "rifle2x"),
            rifle("3", 0.22, 0.056, "4x", "Gun2", "rifle4x"),
            rifle("4", 0.3, 0.064, "8x", None, "rifle8x")]
