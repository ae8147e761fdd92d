"""The online promotion in the main menu. "CanvMoreApps" (the exit dialog's root, kept alive
across scene loads by its picture store) carries the catalogue download, the picture store, the
main-menu promotion buttons; its exit dialog carries the more-apps grid, built from the tile
template prefabs/moreapps_tile.json. The weapon screen carries the install registration."""

from .writer import amend_root


def find(entry, name):
    if entry.get("name") == name:
        return entry
    for child in entry.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def add_promotion(canvas):
    canvas["components"] += [
        {"type": "JsonStoreImg"},
        {"type": "JsonLoading"},
        # Switched on by JsonLoading one second after the catalogue request.
        {"type": "ReadJson2Btn", "enabled": False},
    ]
    dialog = canvas["children"][0]
    dialog["components"].append({"type": "ReadJson", "btnd": "prefabs/moreapps_tile.json"})
    # The tiles take the whole panel, so its empty-state line would show through their gaps; the
    # panel is widened to hold three of the 1280-pixel screen's 256-pixel cells in a row.
    panel = find(dialog, "Panel")
    panel["children"] = [c for c in panel["children"] if c.get("name") != "txtGridEmpty"]
    for c in panel["components"]:
        if c["type"] == "RectTransform":
            c["size_delta"] = [880, c["size_delta"][1]]


def caption_below(menu):
    # The promotion buttons show a game's picture once it has come; their caption moves under
    # them so that it never covers the picture.
    for name in ("btnOthergame1", "btnOthergame2"):
        label = find(find(menu, name), "Text")
        for c in label["components"]:
            if c["type"] == "RectTransform":
                c.update({"anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 1],
                          "anchored_position": [0, -4], "size_delta": [24, 26]})
            elif c["type"] == "Text":
                c.update({"text": "NEW GAME", "font_size": 16})


def add_registration(screen):
    # The install registration runs the first time the weapon screen opens after installation:
    # on the way to the first level, once the game has started up.
    screen["children"][0]["components"].append({"type": "ChekerForInstallEntry"})


amend_root("Mainmenu", "CanvMoreApps", add_promotion)
amend_root("Mainmenu", "WeaponSelectionMenu", add_registration)
amend_root("Mainmenu", "MainMneuCanv", caption_below)
