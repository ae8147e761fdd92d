"""Where the play overlay's controls sit: read by the overlay (screens.py) and by the checks that
keep a gunman from standing behind one of them (checks.py)."""

# Layout units are those of a 1280 x 720 screen; the play overlay's canvas scales them with the
# screen's height.
REF = [1280, 720]

# The scope button: bottom-right anchored, its bottom-right corner this far in from the screen's
# bottom-right corner, and this big.
SCOPE_BUTTON_POS = (-78, 268)
SCOPE_BUTTON_SIZE = (124, 124)

# The narrowest screen the game is laid out for, width over height.
NARROWEST_ASPECT = 4.0 / 3.0
