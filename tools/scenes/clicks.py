"""Every button of both scenes clicks when pressed (the game's ButtonClicks)."""

from .entries import obj
from .writer import register_roots


def button_clicks():
    return obj("ButtonClicks", components=[{"type": "ButtonClicks", "click": "sounds/button_click.wav"}])


register_roots("GamePlay", button_clicks)
register_roots("Mainmenu", button_clicks)
