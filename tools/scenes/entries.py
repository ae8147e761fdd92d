"""Object entries and the small vector helpers used to place them."""

import math


# ---------------------------------------------------------------------------------------------
# Object entries


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None and any(abs(v) > 1e-9 for v in pos):
        t["position"] = list(pos)
    if rot is not None and any(abs(v) > 1e-9 for v in rot):
        t["rotation"] = list(rot)
    if scale is not None:
        s = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
        if any(abs(v - 1.0) > 1e-9 for v in s):
            t["scale"] = s
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, mat):
    return {"type": "MeshRenderer", "mesh": shape, "material": mat}


def part(name, shape, mat, pos=(0, 0, 0), scale=1.0, rot=None, **kw):
    return obj(name, pos, rot, scale, [mesh(shape, mat)], **kw)


def box_collider(size=None, center=None, trigger=None):
    c = {"type": "BoxCollider"}
    if center is not None:
        c["center"] = list(center)
    if size is not None:
        c["size"] = list(size)
    if trigger is not None:
        c["trigger"] = trigger
    return c


def audio(clip=None, loop=None, awake=False, volume=None):
    c = {"type": "AudioSource", "play_on_awake": awake}
    if clip:
        c["clip"] = clip
    if loop is not None:
        c["loop"] = loop
    if volume is not None:
        c["volume"] = volume
    return c


def align_y(d):
    """Euler angles (degrees, z-x-y) that turn an object's +y axis along direction d."""
    x, y, z = d
    length = math.sqrt(x * x + y * y + z * z)
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, y / length))))
    yaw = math.degrees(math.atan2(x, z)) if abs(x) + abs(z) > 1e-9 else 0.0
    return (pitch, yaw, 0.0)


def limb(name, shape, mat, a, b, thickness):
    """A capsule or cylinder from point a to point b."""
    mid = tuple((p + q) / 2 for p, q in zip(a, b))
    d = tuple(q - p for p, q in zip(a, b))
    length = math.sqrt(sum(v * v for v in d))
    # both shapes are two units tall before scaling
    return part(name, shape, mat, mid, (thickness, length / 2, thickness), align_y(d))


def face_towards(x, z, tx=0.0, tz=0.0):
    return math.degrees(math.atan2(tx - x, tz - z))


def rotate_y(v, yaw):
    a = math.radians(yaw)
    x, y, z = v
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def polar(distance, degrees):
    a = math.radians(degrees)
    return distance * math.sin(a), distance * math.cos(a)
