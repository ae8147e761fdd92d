"""The range's fixed facts: where the player's eye is, how far the touch aiming turns, the
margins the level checks keep, and the rules of every level."""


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
