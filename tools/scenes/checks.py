"""Geometry for the level checks: lines of sight, the view's reach and the gunmen's shots."""

import math

from .entries import rotate_y
from .layout import NARROWEST_ASPECT, REF, SCOPE_BUTTON_POS, SCOPE_BUTTON_SIZE
from .rules import EYE, LOOK_UP_LIMIT


# ---------------------------------------------------------------------------------------------
# Geometry for the level checks


def seg_seg_distance(p1, q1, p2, q2):
    """Shortest distance between segments p1q1 and p2q2."""
    d1 = [q - p for p, q in zip(p1, q1)]
    d2 = [q - p for p, q in zip(p2, q2)]
    r = [a - b for a, b in zip(p1, p2)]
    a = sum(v * v for v in d1)
    e = sum(v * v for v in d2)
    f = sum(x * y for x, y in zip(d2, r))
    eps = 1e-12
    if a <= eps and e <= eps:
        s = t = 0.0
    elif a <= eps:
        s, t = 0.0, min(1.0, max(0.0, f / e))
    else:
        c = sum(x * y for x, y in zip(d1, r))
        if e <= eps:
            t, s = 0.0, min(1.0, max(0.0, -c / a))
        else:
            b = sum(x * y for x, y in zip(d1, d2))
            denom = a * e - b * b
            s = min(1.0, max(0.0, (b * f - c * e) / denom)) if denom > eps else 0.0
            t = (b * s + f) / e
            if t < 0.0:
                t, s = 0.0, min(1.0, max(0.0, -c / a))
            elif t > 1.0:
                t, s = 1.0, min(1.0, max(0.0, (b - c) / a))
    c1 = [p + v * s for p, v in zip(p1, d1)]
    c2 = [p + v * t for p, v in zip(p2, d2)]
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(c1, c2)))


def segment_hits_box(p, q, centre, half, yaw, grow=0.0):
    """Does segment pq pass through the box (half extents, turned by yaw about y)?"""
    lp = rotate_y([a - b for a, b in zip(p, centre)], -yaw)
    lq = rotate_y([a - b for a, b in zip(q, centre)], -yaw)
    t0, t1 = 0.0, 1.0
    for i in range(3):
        h = half[i] + grow
        d = lq[i] - lp[i]
        if abs(d) < 1e-12:
            if abs(lp[i]) > h:
                return False
            continue
        ta, tb = (-h - lp[i]) / d, (h - lp[i]) / d
        if ta > tb:
            ta, tb = tb, ta
        t0, t1 = max(t0, ta), min(t1, tb)
        if t0 > t1:
            return False
    return True


def view_angles(point):
    dx, dy, dz = point[0] - EYE[0], point[1] - EYE[1], point[2] - EYE[2]
    horizontal = math.hypot(dx, dz)
    return math.degrees(math.atan2(dx, dz)), math.degrees(math.atan2(dy, horizontal)), math.sqrt(
        dx * dx + dy * dy + dz * dz)


# ---------------------------------------------------------------------------------------------
# Gunmen. Each gunman nudges the shared aim point "bulletRoundFig" by the same random amount r on
# all three axes when his level starts (r between the bounds the last of levels 1 to 3 set: -20
# and 20; 10 exactly before any of them has run), turns to face it across the ground, and once
# the level's delay is up (6 to 10 seconds) one of them fires along his muzzle. The aim point
# starts far behind the player, on the line from the gunmen's bearing through him: a gunman who
# stands on that bearing faces the player for every r that leaves the aim point close enough to
# that line, seen from where he stands. So the share of draws that hit is set by his distance and
# by how near to the bearing he stands, and it is checked, with the shot that a fresh start (r =
# 10) gives, before anything is written. The round he fires is slow enough to be seen coming:
# its flight time is the level's own (see Level.gunman), so that a player who keeps up can finish
# before it lands.

AIM_BEARING = 20.0              # degrees right of the opening view's centre
AIM_FAR = 1000.0                # metres behind the player
AIM_START = (EYE[0] - AIM_FAR * math.sin(math.radians(AIM_BEARING)), EYE[1],
             EYE[2] - AIM_FAR * math.cos(math.radians(AIM_BEARING)))
FRESH_OFFSET = 10.0             # r before any level has set the range
CARRIED_RANGE = (-20.0, 20.0)   # the range levels 1 to 3 set
PLAYER_RADIUS = 0.45            # the player's trigger capsule round the eye
PLAYER_HEIGHT = 2.0
# The heights the capsule covers whichever way the view tilts (at most 26 degrees, looking up).
_REACH = (PLAYER_HEIGHT / 2 - PLAYER_RADIUS) * math.cos(math.radians(LOOK_UP_LIMIT)) + PLAYER_RADIUS
PLAYER_LOW, PLAYER_HIGH = EYE[1] - _REACH, EYE[1] + _REACH
SHOT_MARGIN = 0.1               # the bullet's radius and a little room
# The muzzle in the gunman's own space when he aims (right arm straight ahead, the rifle along it):
# the shoulder, then the rifle's grip and its length beyond the hand.
GUNMAN_MUZZLE_AIMING = (0.255, 1.43 - 0.02 + 0.05, 0.66 + 0.5)


SHOT_DELAY_CARRIED = 6.0        # the delay level 3 leaves for the levels after it
SHOT_DELAY_FRESH = 10.0
MIN_THREAT = 0.5                # a gunman hits an idle player at least this often
# The opening view at 4:3, the narrowest screen: a vertical field of view of 60 degrees.
OPENING_HALF_WIDTH = math.degrees(math.atan(math.tan(math.radians(30.0)) * 4.0 / 3.0))
# The bearing of the scope button's left edge in the opening view, on the narrowest screen: the
# button keeps its size in screen heights while the view narrows, so it reaches furthest into
# the scene there (24 degrees right of the centre at 4:3, 35 at 16:9). A gunman must stand left
# of it.
_BUTTON_FROM_RIGHT = (SCOPE_BUTTON_SIZE[0] - SCOPE_BUTTON_POS[0]) / REF[1]  # in screen heights
SCOPE_BUTTON_BEARING = math.degrees(math.atan(
    math.tan(math.radians(30.0)) * (NARROWEST_ASPECT - 2.0 * _BUTTON_FROM_RIGHT)))
ROUND_PUSH = 1500.0 * 0.02      # newton seconds: EnemyTendency's push for one physics step


def round_mass(distance, seconds):
    """The mass of a round that the gunman's push sends `distance` metres in `seconds`."""
    return ROUND_PUSH * seconds / distance


def aim_after(activations, r):
    return tuple(a + activations * r for a in AIM_START)


def shot_miss(gunman, aim):
    """How far a gunman facing `aim` fires past the player's axis (None if he faces away from
    the player), and where his muzzle is."""
    gx, gy, gz = gunman["x"], gunman["y"], gunman["z"]
    dx, dz = aim[0] - gx, aim[2] - gz
    length = math.hypot(dx, dz)
    if length < 1e-6:
        return None, (gx, gy + GUNMAN_MUZZLE_AIMING[1], gz)
    dx, dz = dx / length, dz / length
    yaw = math.degrees(math.atan2(dx, dz))
    mx, my, mz = GUNMAN_MUZZLE_AIMING
    off = rotate_y((mx * gunman["stout"], my, mz), yaw)
    muzzle = (gx + off[0], gy + off[1], gz + off[2])
    ahead = -(muzzle[0] * dx + muzzle[2] * dz)   # how far along his line the player is
    if ahead <= 0:
        return None, muzzle
    return abs(muzzle[0] * dz - muzzle[2] * dx), muzzle


def carried_hit_chance(gunman, activations, steps=100):
    """The share of random draws, with the range levels 1 to 3 set, for which his shot hits:
    each activation adds its own draw, so the aim point moves by their sum."""
    lo, hi = CARRIED_RANGE
    draws = [lo + (hi - lo) * i / steps for i in range(steps + 1)]
    sums = [0.0]
    for _ in range(activations):
        sums = [a + b for a in sums for b in draws]
    hits = 0
    for r in sums:
        miss, _ = shot_miss(gunman, aim_after(1, r))
        hits += miss is not None and miss <= PLAYER_RADIUS - SHOT_MARGIN
    return hits / len(sums)
