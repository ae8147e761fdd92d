"""The menu screens: every screen root of the main-menu scene (main menu, weapon and level
selection, how to play, settings, missions, the exit dialog, the loading indicator), the loading
screen and the back-key handler with its pause panel, which both survive scene loads, and the
start message of the gameplay scene.

Each screen root is a canvas whose first child is the screen's panel; the panel's own first child
is fitted to the safe area, so that shades cover the whole screen and buttons stay clear of
notches."""

from .layout import REF
from .screens import GOLD, WHITE, button, icon, image, label, pill, rect, stretch, text, ui
from .entries import audio, obj
from .rules import RULES
from .writer import register_roots

C = (0.5, 0.5)
SHADE = (0.02, 0.03, 0.06, 0.72)
T = "textures/ui/"
LEVELS = len(RULES)  # one level button a level
# The advert banner's strip at the safe area's bottom-left corner: 320 x 50 dp, which on these
# canvases (the height matched to 720 units, 412 dp) is 559 x 88 units. The main menu's bottom
# buttons stand above it; a framed screen lies wholly above it: its safe area's box starts
# BANNER_BAND units up and the screen is drawn at FRAMED_SCALE, so that the tallest frame (640
# units) fits the box also on a phone whose safe area leaves out a strip at the top.
ABOVE_BANNER = 104
BANNER_BAND = 96
FRAMED_SCALE = 0.9
BOTTOM_ROW = -214
WEAPONS = [
    ("weapon_pistol.png", "PISTOL", "No zoom", (300, 112)),
    ("weapon_rifle2x.png", "RIFLE 2X", "Scope with 2x zoom", (460, 130)),
    ("weapon_rifle4x.png", "RIFLE 4X", "Scope with 4x zoom", (460, 130)),
    ("weapon_rifle8x.png", "RIFLE 8X", "Scope with 8x zoom", (460, 130)),
]


def canvas(name, order, children, components=None, over_overlay=False):
    c = {"type": "Canvas", "sort_order": order, "reference_resolution": REF, "match": 1.0}
    if over_overlay:  # a panel that stops the game: over the scope picture and the play controls
        c["over_overlay"] = True
    return obj(name, components=[c] + (components or []), children=children, layer="UI")


def safe(children, name="SafeArea"):
    return ui(name, [stretch(), {"type": "Panel_Cantroal"}], children)


def framed(children, name="SafeArea"):
    """A framed screen's safe area: the part of it above the banner's band, the screen drawn at
    FRAMED_SCALE about its middle (Panel_Cantroal sets the anchors; the band is the offsets)."""
    box = {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
           "anchored_position": [0, BANNER_BAND / 2], "size_delta": [0, -BANNER_BAND]}
    return obj(name, scale=(FRAMED_SCALE, FRAMED_SCALE, 1), components=[box, {"type": "Panel_Cantroal"}],
               children=children, layer="UI")


def act(path, op):
    return ["@" + path + "#" + op]


def frame(size, pos=(0, 0)):
    return ui("Frame", [rect(C, pos, size), image(T + "panel_result.png", raycast=False)])


def heading(value, y, box_width=600):
    return label("lblTitle", value, 40, C, (0, y), (box_width, 80), WHITE)


def shaded_panel(name, components, children, active=False):
    return ui(name, [stretch(), image(None, SHADE)] + components, children, active=active)


# ---------------------------------------------------------------------------------------------
# Main menu


MAIN = "MainMneuCanv/MainMenuPanel"


def main_menu():
    menu = lambda op: act(MAIN, "UIMainmenu." + op)
    tl, tr, bl, br = (0, 1), (1, 1), (0, 0), (1, 0)
    row = [("btnLevels", "LEVELS", "OnClickLevels"), ("btnInfo", "HOW TO PLAY", "OnClickInfo"),
           ("btnAchivements", "MISSIONS", "OnClickAchivements"), ("btnSettings", "SETTINGS", "OnClickSettingButton")]
    items = [
        button("btnSound", T + "btn_sound_on.png", tl, (24, -20), (92, 92), on_click=menu("OnClickAudioToggle")),
        *label("txtTitle", "Shardwick", 120, C, (0, 210), (1000, 150), GOLD),
        *label("txtTagline", "Break the bottles. Spare the people.", 34, C, (0, 122), (1000, 60), WHITE),
        # the maker's two other games (filled from the promotion catalogue), drawn after the title:
        # on a narrow screen (4:3) the first tile meets the title, and its label stays on top
        button("btnOthergame1", T + "panel_menu.png", tr, (-140, -20), (108, 108), "GAME", 20),
        button("btnOthergame2", T + "panel_menu.png", tr, (-20, -20), (108, 108), "GAME", 20),
        button("btnPlay", T + "btn_green.png", C, (0, 6), (360, 110), "PLAY", 50, on_click=menu("OnClickPlay")),
    ]
    for i, (name, caption, op) in enumerate(row):
        items.append(button(name, T + "btn_blue.png", C, (-366 + i * 244, -128), (228, 76), caption, 24,
                            on_click=menu(op)))
    items += [
        button("btnRateUs", T + "btn_orange.png", bl, (24, ABOVE_BANNER), (200, 68), "RATE US", 24,
               on_click=menu("OnClickRateUs")),
        button("btnMoreApps", T + "btn_orange.png", bl, (240, ABOVE_BANNER), (200, 68), "MORE APPS", 22,
               on_click=menu("OnClickMoreApps")),
        button("btnExit", T + "btn_orange.png", br, (-24, ABOVE_BANNER), (160, 68), "EXIT", 24,
               on_click=menu("OnClickExit")),
    ]
    # the promotion buttons only once the catalogue has come: offline they would be blank
    promo = {"type": "CatalogueShown", "parts": ["@./SafeArea/btnOthergame1", "@./SafeArea/btnOthergame2"]}
    panel = ui("MainMenuPanel", [stretch(), {"type": "UIMainmenu", "sprtOnAudio": T + "btn_sound_on.png",
                                             "sprtOffAudio": T + "btn_sound_off.png"}, promo], [safe(items)])
    return canvas("MainMneuCanv", 0, [panel])


# ---------------------------------------------------------------------------------------------
# Weapon selection


WEAPON = "WeaponSelectionMenu/WeaponPanel"


def weapon_display(i):
    picture, name, zoom, size = WEAPONS[i]
    return ui("Weapon%d" % i, [rect(C, (0, 60), (560, 200))], [
        ui("Picture", [rect(C, (0, 24), size), image(T + picture, raycast=False)]),
        *label("txtWeaponName", name, 36, C, (0, -78), (400, 50), GOLD),
        *label("txtWeaponZoom", zoom, 24, C, (0, -112), (400, 36), WHITE),
    ], active=i == 0)


def weapon_selection():
    path = WEAPON + "/SafeArea/"
    op = lambda name: act(WEAPON, "UIWeaponSelection." + name)
    items = [
        frame((900, 600), (0, 0)),
        *heading("CHOOSE YOUR WEAPON", 250, 700),
        icon("imgRewardStar", T + "icon_star.png", C, (370, 232), (64, 64)),
        ui("Weapons", [rect(C, (0, 0), (560, 320))], [weapon_display(i) for i in range(4)]),
        button("btnPrev", T + "btn_prev.png", C, (-360, 60), (104, 104), on_click=op("onClickPrev")),
        button("btnNext", T + "btn_next.png", C, (360, 60), (104, 104), on_click=op("onClickNext")),
        ui("txtSelectionMsg", [rect(C, (-40, -106), (520, 50)), text("", 34, [1.0, 0.55, 0.4, 1])]),
        ui("txtSelectionMsg_", [rect(C, (-40, -144), (520, 40)), text("", 26, GOLD)]),
        # the reward videos still to watch, over the reward button (UIWeaponSelection)
        dict(button("btnReward", T + "btn_video.png", C, (300, -122), (88, 88), on_click=op("onClickReward")),
             children=[ui("txtVideos", [rect((0.5, 1), (0, 2), (200, 28), (0.5, 0)), text("", 20, GOLD)],
                          active=False)]),
        button("btnBack", T + "btn_orange.png", C, (-280, BOTTOM_ROW), (220, 72), "BACK", 28,
               on_click=op("onClickBackToMenu")),
        button("btnDirectLevel", T + "btn_blue.png", C, (0, BOTTOM_ROW), (220, 72), "LEVELS", 28,
               on_click=op("onclickDirectLevel")),
        button("btnSelect", T + "btn_green.png", C, (280, BOTTOM_ROW), (220, 72), "SELECT", 30,
               on_click=op("onClickSelectAndGo")),
        ui("toastReward", [rect(C, (0, -300), (560, 64)), image(T + "panel_hud.png", raycast=False),
                           {"type": "ToastMsgOff", "giveMeLife_inSeconds": 2.0}],
           [ui("Text", [stretch(), text("Finish 10th Level", 30, GOLD)])], active=False),
    ]
    behaviour = {"type": "UIWeaponSelection", "weaponParantObj": "@" + path + "Weapons",
                 "btnPrev": "@" + path + "btnPrev#Button", "btnNxt": "@" + path + "btnNext#Button",
                 "btnselection": "@" + path + "btnSelect#Button", "btnreward": "@" + path + "btnReward#Button",
                 "btnreward_": "@" + path + "imgRewardStar#Image",
                 "txtSelectionMsg": "@" + path + "txtSelectionMsg#Text",
                 "txtSelectionMsg_": "@" + path + "txtSelectionMsg_#Text",
                 "vidViewForRifle1": 2, "vidViewForRifle2": 3, "Board": T + "btn_video.png",
                 "rewardToast": "@" + path + "toastReward"}
    return canvas("WeaponSelectionMenu", 1, [shaded_panel("WeaponPanel", [behaviour], [framed(items)])])


# ---------------------------------------------------------------------------------------------
# Level selection


LEVELS_PANEL = "CanvLevels/LevelsPanel"


def level_button(n):
    b = {"type": "Button", "interactable": False, "pressed_color": [0.8, 0.8, 0.8, 1],
         "disabled_color": [1, 1, 1, 0.85],
         "on_click": act(LEVELS_PANEL, "UILevels.OnClickLevelSelection(%d)" % n)}
    # the best stars won on the level, along the foot of its button (LevelButtonStars)
    stars = [ui("Star%d" % (i + 1), [rect((0.5, 0), (-28 + 28 * i, 20), (28, 28), (0.5, 0.5)),
                                     image(T + "star.png", raycast=False)], active=False) for i in range(3)]
    shown = {"type": "LevelButtonStars", "level": n, "stars": ["@./Star%d" % (i + 1) for i in range(3)]}
    return ui("btnLevel%d" % n, [rect(C), image(T + "btn_level.png"), b, shown],
              [ui("Text", [rect((0.5, 0), (0, -4), (110, 36), (0.5, 1)), text(str(n), 30)])] + stars)


def level_selection():
    grid = ui("btnb", [rect(C, (0, 0), (660, 420))], [
        ui("btnb", [stretch(), {"type": "GridLayoutGroup", "cell_size": [100, 100], "spacing": [36, 44],
                                "constraint_count": 5, "child_alignment": "middle_center"}],
           [level_button(n) for n in range(1, LEVELS + 1)])])
    items = [
        frame((860, 640)),
        *heading("SELECT LEVEL", 266),
        grid,
        # to the right of the middle, clear of the banner on a 4:3 screen
        button("btnBack", T + "btn_orange.png", C, (300, -270), (220, 72), "BACK", 28,
               on_click=act(LEVELS_PANEL, "UILevels.OnclickBack")),
    ]
    return canvas("CanvLevels", 2, [shaded_panel("LevelsPanel", [{"type": "UILevels",
                                                                  "levelLock": T + "icon_lock.png"}],
                                                 [framed(items)])])


# ---------------------------------------------------------------------------------------------
# How to play, settings, missions: each panel carries its own UIMainmenu for its way back.


def info_screen(root, panel_name, title, body, close_name, extra=None, components=None, first=None):
    path = root + "/" + panel_name
    # The panel's first child holds everything, the sound button too where there is one.
    items = [frame((860, 600)), *heading(title, 236, 700)] + (first or []) + body + [
        button(close_name, T + "btn_orange.png", C, (0, BOTTOM_ROW), (220, 72), "BACK", 28,
               on_click=act(path, "UIMainmenu.OnClickinfo_Close"))]
    children = [framed(items)]
    behaviour = {"type": "UIMainmenu", "sprtOnAudio": T + "btn_sound_on.png", "sprtOffAudio": T + "btn_sound_off.png"}
    return canvas(root, 3, [shaded_panel(panel_name, [behaviour] + (components or []), children)])


HOW_TO_PLAY = [
    ("icoAim", "icon_level.png", "Drag a finger to turn the view; tap the red button to fire."),
    ("icoBottle", "icon_bottle.png", "Break the bottles the level asks for before time runs out."),
    ("icoBullet", "icon_bullet.png", "Count your bullets: when they are gone, the level is lost."),
    ("icoLost", "icon_lost.png", "Never hit a person, and be quick: gunmen shoot back."),
    ("icoScope", "btn_scope.png", "With a rifle, the blue button zooms through the scope."),
]


def how_to_play():
    body = []
    for i, (name, picture, line) in enumerate(HOW_TO_PLAY):
        y = 140 - i * 70
        size = (28, 56) if name in ("icoBottle", "icoBullet") else (56, 56)
        body.append(icon(name, T + picture, C, (-360, y), size))
        body += label("txtHow%d" % (i + 1), line, 26, C, (30, y), (720, 60), WHITE, "middle_left")
    return info_screen("CanInfo", "InfoPanel", "HOW TO PLAY", body, "btnInfoBack")


def settings():
    path = "CansSetting/SettingsPanel"
    first = [
        *label("lblSound", "SOUND", 36, C, (-90, 40), (240, 80), GOLD, "middle_right"),
        button("btnSound", T + "btn_sound_on.png", C, (80, 40), (110, 110),
               on_click=act(path, "UIMainmenu.OnClickAudioToggle")),
    ]
    body = [*label("txtSettingsHint", "Tap the speaker to turn all sound on or off.", 26, C, (0, -80), (700, 50))]
    return info_screen("CansSetting", "SettingsPanel", "SETTINGS", body, "btnSettingsBack", first=first)


MISSIONS = ["Finish level 1", "Finish level 2: the 2x rifle", "Finish level 5: the 4x rifle",
            "Finish level 10: the 8x rifle", "Reach level %d" % LEVELS]


def missions():
    body = [
        *label("txtLevelsDone", "Levels finished: 0 of %d" % LEVELS, 26, C, (-200, 146), (400, 44), GOLD, shadow=False),
        *label("txtWeaponsDone", "Weapons unlocked: 1 of 4", 26, C, (200, 146), (400, 44), GOLD, shadow=False),
    ]
    for i, line in enumerate(MISSIONS):
        y = 90 - i * 58
        body.append(ui("Mission%d" % (i + 1), [rect(C, (0, y), (700, 56))], [
            ui("Back", [stretch(), image(None, (0.1, 0.13, 0.2, 0.9), raycast=False)]),
            icon("icoDone", T + "icon_star.png", (0, 0.5), (14, 0), (44, 44), (0, 0.5)),
            icon("icoLocked", T + "icon_lock.png", (0, 0.5), (14, 0), (44, 44), (0, 0.5)),
            ui("Text", [rect((0, 0.5), (74, 0), (600, 56), (0, 0.5)), text(line, 26, WHITE, "middle_left")]),
        ]))
    return info_screen("CanvMissionAchivements", "MissionsPanel", "MISSIONS", body, "btnMissionsBack",
                       components=[{"type": "MissionBoard"}])


# ---------------------------------------------------------------------------------------------
# The exit dialog, with the grid the promotion catalogue fills


def exit_dialog():
    path = "CanvMoreApps/ExitDialog"
    op = lambda name: act(path, "UIMoreApps." + name)
    items = [
        frame((940, 620)),
        *heading("LEAVING ALREADY?", 246, 700),
        *label("txtMoreGames", "More games from Korvanne", 28, C, (0, 170), (700, 50), GOLD),
        button("btnStoreSearch", T + "btn_blue.png", C, (-330, BOTTOM_ROW), (196, 72), "MORE GAMES", 22,
               on_click=op("OnClickMoreAppsnNGameFurther")),
        button("btnBackToGame", T + "btn_green.png", C, (-110, BOTTOM_ROW), (196, 72), "PLAY", 28, on_click=op("OnClickBack")),
        button("btnNo", T + "btn_blue.png", C, (110, BOTTOM_ROW), (196, 72), "NO", 28, on_click=op("onClickNo")),
        button("btnQuit", T + "btn_orange.png", C, (330, BOTTOM_ROW), (196, 72), "QUIT", 28, on_click=op("OnClickBackExit")),
    ]
    # The grid's window: from under the line above to over the buttons, at any screen shape. The
    # catalogue's tiles are sized from the screen width in pixels, so there may be more of them
    # than it shows; it clips them and scrolls them by a finger's drag. The grid (its content)
    # comes first.
    grid = ui("Panel", [rect(C, (0, -16), (840, 320)), image(None, (0.05, 0.07, 0.12, 0.5), raycast=False),
                        {"type": "ScrollRect", "horizontal": False, "vertical": True}], [
        ui("Grid", [stretch(), {"type": "GridLayoutGroup", "cell_size": [256, 144], "spacing": [42, 42],
                                "child_alignment": "upper_center", "cells_in_pixels": True}]),
        *label("txtGridEmpty", "The maker's games show here when online", 24, C, (0, 0), (700, 40),
               [1, 1, 1, 0.5], shadow=False),
    ])
    items.insert(3, grid)
    # Without a catalogue the grid and its line go, and the dialog closes up round its heading
    # and buttons.
    grid_only = {"type": "CatalogueShown", "parts": ["@./SafeArea/Panel", "@./SafeArea/txtMoreGames",
                                                     "@./SafeArea/txtMoreGamesShadow"],
                 "frame": "@./SafeArea/Frame", "closeUp": 130}
    # drawn over a level's result panel (sort order 10, over the overlay), from which it opens too
    return canvas("CanvMoreApps", 15, [shaded_panel("ExitDialog", [{"type": "UIMoreApps"}, grid_only], [framed(items)])],
                  over_overlay=True)


def loader():
    items = [
        ui("Frame", [rect(C, (0, 0), (520, 200)), image(T + "panel_menu.png", raycast=False)]),
        icon("icoTimer", T + "icon_timer.png", C, (-150, 0), (80, 80)),
        *label("txtLoading", "LOADING...", 44, C, (50, 0), (320, 80), GOLD),
    ]
    panel = ui("LoaderPanel", [stretch(), image(None, (0.02, 0.03, 0.06, 0.9))], [safe(items)], active=False)
    return canvas("CanvLoader", 5, [panel])


# ---------------------------------------------------------------------------------------------
# Survivors: the loading screen over the first seconds, the back key and its pause panel


def loading_screen():
    path = "LoadingScreen/LoadingPanel/SafeArea/Slider"
    slider = ui("Slider", [rect(C, (0, -150), (620, 30)), image(None, (0.2, 0.23, 0.3, 1), raycast=False),
                           {"type": "Slider", "min_value": 0, "max_value": 5, "value": 0,
                            "fill_rect": "@" + path + "/Fill#RectTransform"}], [
        ui("Fill", [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 1], "pivot": [0, 0.5],
                     "anchored_position": [0, 0], "size_delta": [0, -8]},
                    image(None, (1.0, 0.72, 0.25, 1), raycast=False)])])
    items = [
        *label("txtTitle", "Shardwick", 120, C, (0, 120), (1000, 150), GOLD),
        *label("txtTagline", "Break the bottles. Spare the people.", 34, C, (0, 30), (1000, 60), WHITE),
        *label("txtLoading", "LOADING...", 30, C, (0, -100), (400, 50), WHITE),
        slider,
    ]
    panel = ui("LoadingPanel", [stretch(), image(None, (0.06, 0.08, 0.13, 1))], [safe(items)])
    return canvas("LoadingScreen", 50, [panel], [{"type": "Loding_Screen", "Loding_Slider": "@" + path + "#Slider"}])


def back_key():
    path = "PlayPauseExit/PausePanel"
    items = [
        ui("Frame", [rect(C, (0, 0), (560, 420)), image(T + "panel_result.png", raycast=False)]),
        *heading("PAUSED", 160, 500),
        button("btnResume", T + "btn_green.png", C, (0, 10), (300, 88), "RESUME", 32,
               on_click=act(path, "UIPlayPauseExit.OnClickPlay")),
        button("btnExitToMenu", T + "btn_orange.png", C, (0, -110), (300, 88), "MAIN MENU", 28,
               on_click=act(path, "UIPlayPauseExit.OnClickExit")),
    ]
    panel = shaded_panel("PausePanel", [{"type": "UIPlayPauseExit"}], [safe(items)])
    return canvas("PlayPauseExit", 40, [panel], [{"type": "PlayPauseExit"}], over_overlay=True)


def start_message():
    path = "StartMessage/StartPanel"
    rows = [("icoTime", "icon_timer.png", (56, 56), "TIME", "txtStartTime"),
            ("icoBottle", "icon_bottle.png", (28, 56), "BOTTLES", "txtStartBottles"),
            ("icoBullet", "icon_bullet.png", (28, 56), "BULLETS", "txtStartBullets")]
    items = [
        ui("Frame", [rect(C, (0, 0), (620, 480)), image(T + "panel_result.png", raycast=False)]),
        ui("txtStartLevel", [rect(C, (0, 192), (560, 80)), text("LEVEL 1", 44, WHITE)]),
    ]
    for i, (name, picture, size, caption, value) in enumerate(rows):
        y = 80 - i * 72
        items += [icon(name, T + picture, C, (-190, y), size),
                  *label("lbl" + caption.title(), caption, 30, C, (-40, y), (200, 60), GOLD, "middle_left"),
                  ui(value, [rect(C, (150, y), (160, 60)), text("0", 36, WHITE, "middle_right")])]
    items.append(button("btnStart", T + "btn_green.png", C, (0, -170), (300, 92), "START", 36,
                        on_click=act(path, "StartMsgPanel.onClickStartGame")))
    # The panel's own labels are filled by StartMsgPanel, so they sit directly under it.
    panel = ui("StartPanel", [stretch(), image(None, (0.02, 0.03, 0.06, 0.55)), {"type": "StartMsgPanel"}],
               [safe(items)])
    return canvas("StartMessage", 20, [panel], over_overlay=True)


def menu_music():
    """The menus' own loop, from the loading screen on; the level's music takes over in play."""
    return obj("MenuMusic", components=[audio("sounds/menu_music.wav", loop=True, awake=True)])


for make in (main_menu, weapon_selection, level_selection, how_to_play, settings, missions, exit_dialog, loader,
             loading_screen, back_key, menu_music):
    register_roots("Mainmenu", make)
register_roots("GamePlay", start_message)
