"""The online promotion in the main menu. "CanvMoreApps" (the exit dialog's root, kept alive
across scene loads by its picture store) carries the catalogue download, the picture store, the
main-menu promotion buttons; its exit dialog carries the more-apps grid, built from the tile
template prefabs/moreapps_tile.json."""

from .writer import amend_root


def add_promotion(canvas):
    canvas["components"] += [
        {"type": "JsonStoreImg"},
        {"type": "JsonLoading"},
        # Switched on by JsonLoading one second after the catalogue request.
        {"type": "ReadJson2Btn", "enabled": False},
    ]
    dialog = canvas["children"][0]
    dialog["components"].append({"type": "ReadJson", "btnd": "prefabs/moreapps_tile.json"})


amend_root("Mainmenu", "CanvMoreApps", add_promotion)
