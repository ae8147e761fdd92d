"""The interface helpers, the player and the two scenes."""

import random

from .checks import AIM_START, PLAYER_HEIGHT, PLAYER_RADIUS
from .entries import audio, mesh, obj, part, polar
from .layout import REF, SCOPE_BUTTON_POS, SCOPE_BUTTON_SIZE
from .materials import LABELS, M, stone_material
from .rules import EYE, RULES
from .weapons import weapons
from .writer import roots


# ---------------------------------------------------------------------------------------------
# User interface helpers (layout units of a 1280 x 720 screen, scaled to the real one)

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


def above(*entries):
    """Marks entries to be drawn over the overlay (the scope picture), so that the controls and
    counters a player needs while zoomed stay in sight."""
    for e in entries:
        e["components"].append({"type": "AboveOverlay"})
    return list(entries)


def icon(name, sprite, anchor, pos, size, pivot=None):
    return ui(name, [rect(anchor, pos, size, pivot), image(sprite, raycast=False)])


def pill(name, anchor, pos, size, pivot=None):
    return ui(name, [rect(anchor, pos, size, pivot), image("textures/ui/panel_hud.png", raycast=False)])


HOLDER = "@Player/Main Camera/GunAndHands"


def pause_button(anchor):
    b = button("btnPause", "textures/ui/panel_hud.png", anchor, (96, -94), (76, 76), "II", 34, pivot=(0.5, 1),
               on_click=["@CanvasInput/Canvas/Panel/btnPause#UIPauseButton.OnClickPause"])
    b["components"].append({"type": "UIPauseButton"})
    return b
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
        # time, top centre, with the alarm-off button under it (clear of the counters on any screen)
        pill("hudTime", top, (0, -16), (300, 72)),
        icon("icoTime", "textures/ui/icon_timer.png", top, (-116, -22), (58, 58)),
        *label("txttimner", "Time : %d" % RULES[1][0], 40, top, (30, -16), (240, 72), shadow=False),
        button("btnOffAlarm", "textures/ui/btn_alarm_off.png", top, (0, -94), (76, 76), pivot=(0.5, 1),
               on_click=[HOLDER + "#GameOver.OnClickOffAlarm"]),
        # the pause button, beside the alarm button: pauses as the back key does
        pause_button(top),
        # bottles broken of bottles placed, top right; these, the bullets, scope and fire stay
        # over the scope picture
        *above(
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
            scope_button((1, 0), SCOPE_BUTTON_POS, SCOPE_BUTTON_SIZE),
            button("btnshoot", "textures/ui/btn_fire.png", (1, 0), (-34, 34), (214, 214),
                   on_click=[HOLDER + "#PlayerTendency.OnClickgun_fire"]),
        ),
    ]
    # The scope picture objects of weapons 1, 2, 3: the overlay (Crosshairs) draws the scope itself,
    # and zooming out hides these.
    items += [ui(name, [stretch()], active=False) for name in SCOPE_IMAGES]
    # fitted to the safe area, so that no notch covers a counter or the fire button
    panel = ui("Panel", [stretch(), {"type": "Panel_Cantroal"}], items)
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
    # Ours beside the panel's own: the stars of a finish, in the result line's place (empty after
    # a finish), and a friendly line under that text.
    items += [ui("Star%d" % (i + 1), [rect(c, (-84 + 84 * i, -44), (72, 72)), image("textures/ui/star.png", raycast=False)],
                 active=False) for i in range(3)]
    items += label("txtFriendly", "", 26, c, (0, -108), (600, 36), [1, 1, 1, 0.85], shadow=False)
    # After a loss, how far the player got, in the room the greeting of a finish takes.
    items += label("txtProgress", "", 44, c, (0, 60), (600, 80), WHITE, shadow=False)
    name = RESULT_PANEL.split("/")[-1]
    # The interstitial cadence: the draw runs from 3 to 4, so an interstitial is asked for at the
    # third or the fourth result since the last one, never more often than one result in three;
    # and not before the panel has been up two seconds or a button is pressed.
    cadence = {"type": "UIGameOver", "min1": 3, "max1": 5, "adDelay": 2.0}
    panel = ui(name, [stretch(), image(None, (0, 0, 0, 0.55)), cadence], items, active=False)
    stars = {"type": "LevelStars", "panel": "@./" + name, "line": "@./%s/txtFriendly" % name,
             "progress": "@./%s/txtProgress" % name,
             "stars": ["@./%s/Star%d" % (name, i + 1) for i in range(3)]}
    # over the scope picture and the play controls, like every panel that stops the game
    return obj("CanvasGameOver", components=[{"type": "Canvas", "sort_order": 10, "reference_resolution": REF,
                                              "match": 1.0, "over_overlay": True}, stars], children=[panel],
               layer="UI")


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


def feedback_overlay():
    """CanvasFeedback: the hit marker, the red flash and the cracks of HitFeedback, over the play
    overlay and under the result panel."""
    c = (0.5, 0.5)
    return obj("CanvasFeedback", components=[
        {"type": "Canvas", "sort_order": 5, "reference_resolution": REF, "match": 1.0},
        audio(), {"type": "HitFeedback", "marker": "@./HitMarker", "flash": "@./HitFlash", "cracks": "@./Cracks",
                  "click": "sounds/hit_click.wav", "civilianMark": "@./CivilianMark",
                  "civilianSting": "sounds/civilian_hit.wav"},
    ], children=[
        ui("Cracks", [stretch(), image("textures/ui/cracked_glass.png", raycast=False)], active=False),
        ui("HitFlash", [stretch(), image(None, (0.85, 0.05, 0.02, 0.55), raycast=False)], active=False),
        ui("HitMarker", [rect(c, (0, 0), (56, 56), c), image("textures/ui/hit_marker.png", raycast=False)],
           active=False),
        # A civilian struck: a large red mark round the crosshair and what it means, under it.
        ui("CivilianMark", [stretch()], [
            ui("Mark", [rect(c, (0, 0), (120, 120), c), image("textures/ui/hit_marker.png", (1, 0.15, 0.1, 1),
                                                              raycast=False)]),
            *label("txtCivilian", "CIVILIAN HIT", 44, c, (0, -110), (600, 64), [1, 0.3, 0.25, 1]),
        ], active=False),
    ], layer="UI")


def gameplay(levels, shared):
    sun = obj("Directional Light", None, (48, -28, 0), None,
              [{"type": "Light", "color": [1.0, 0.93, 0.82], "intensity": 1.1}])
    objects = [
        player(),
        play_overlay(),
        feedback_overlay(),
        result_overlay(),
        obj("Scripts", components=[{"type": "GampPlayLoader", "maincam4sky": "@Player/Main Camera",
                                    "suns_sky": M.sky_sunny}]),
        obj("Bakcground_musics", components=[audio("sounds/music_loop.wav", loop=True, awake=True)]),
        obj("Sound", components=[audio("sounds/glass_break.wav")]),
        # The gunmen's shared aim point, at the player's eye (see AIM_START).
        obj("bulletRoundFig", AIM_START),
        sun,
        shared,
    ] + [lv.entry() for lv in levels] + roots("GamePlay")
    return {
        "scene": "GamePlay",
        "settings": {"fog": True, "fog_colour": [0.84, 0.7, 0.58, 1], "fog_start": 45, "fog_end": 320,
                     "ambient": [0.46, 0.45, 0.5], "queries_hit_triggers": False,
                     # The player's bullets fly through each other: a burst of them need not be
                     # paired up, and none could hit another anyway.
                     "ignore_layer_collisions": [["Player Bullets", "Player Bullets"]]},
        "objects": objects,
    }


# ---------------------------------------------------------------------------------------------
# The main menu's backdrop: a sunny corner of the range behind the menu screens (tools/scenes/menus).


def menu_loader():
    return obj("GameLoader", components=[{"type": "GameLoader"}])


def menu_camera():
    return obj("Main Camera", (0, 1.5, 0.6), (5, 0, 0), None, [
        {"type": "Camera", "field_of_view": 55},
        {"type": "Skybox", "material": M.sky_sunny},
        {"type": "AudioListener"},
    ])


def menu_light():
    return obj("Directional Light", None, (45, -30, 0), None,
               [{"type": "Light", "color": [1.0, 0.95, 0.86], "intensity": 1.1}])


def menu_backdrop():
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
    return obj("Backdrop", children=backdrop)


# The main menu's own objects, in scene order; other modules add theirs with
# writer.register_roots("Mainmenu", fn), which come after these.
MAINMENU = [menu_loader, menu_camera, menu_light, menu_backdrop]


def mainmenu():
    return {
        "scene": "Mainmenu",
        "settings": {"fog": True, "fog_colour": [0.76, 0.85, 0.94, 1], "fog_start": 40, "fog_end": 300,
                     "ambient": [0.48, 0.47, 0.5]},
        "objects": [make() for make in MAINMENU] + roots("Mainmenu"),
    }
