"""The surfaces, glass, clothes and skies, one file each."""

from .writer import OUT


# ---------------------------------------------------------------------------------------------
# Materials. Each is one file, shared by every object that names it, so that the renderer can
# draw all the shapes of one material in one go.

MATERIALS = {}


def material(name, **fields):
    path = "materials/" + name + ".json"
    if name not in MATERIALS:
        MATERIALS[name] = fields
        OUT.put(path, fields)
    return path


def lit(name, colour, specular=0.08, smoothness=0.3, **extra):
    return material(name, shader="lit", color=list(colour) + [1.0] if len(colour) == 3 else list(colour),
                    specular=specular, smoothness=smoothness, **extra)


def textured(name, texture, colour=(1, 1, 1), tiling=(1, 1), specular=0.05, smoothness=0.25):
    return material(name, shader="lit", color=list(colour) + [1.0], texture=texture,
                    tiling=list(tiling), specular=specular, smoothness=smoothness)


def glass(name, colour, alpha):
    return material(name, shader="transparent", color=list(colour) + [alpha], specular=1.0, smoothness=0.92)


def tiled(base, texture, colour, width, height, unit_w, unit_h, **kw):
    """A textured material whose picture repeats every unit_w x unit_h metres on a face of
    width x height; faces of the same size share one file."""
    tu = max(0.5, round(width / unit_w * 2) / 2)
    tv = max(0.5, round(height / unit_h * 2) / 2)
    return textured("%s_%gx%g" % (base, tu, tv), texture, colour, (tu, tv), **kw)


class M:
    """The game's palette."""
    glass_green = glass("glass_green", (0.18, 0.6, 0.24), 0.78)
    glass_brown = glass("glass_brown", (0.58, 0.3, 0.08), 0.82)
    glass_clear = glass("glass_clear", (0.86, 0.94, 1.0), 0.4)
    glass_blue = glass("glass_blue", (0.16, 0.4, 0.85), 0.72)
    label_cream = lit("label_cream", (0.95, 0.9, 0.74))
    label_red = lit("label_red", (0.8, 0.16, 0.12))
    label_blue = lit("label_blue", (0.14, 0.3, 0.7))
    glass_rim = lit("glass_rim", (0.2, 0.27, 0.3), 0.6, 0.8)
    bottle_cap = lit("bottle_cap", (0.85, 0.72, 0.25), specular=0.6, smoothness=0.7)

    wood = textured("wood", "textures/surfaces/wood.png", (1.0, 0.95, 0.9), (1, 1))
    wood_dark = textured("wood_dark", "textures/surfaces/wood.png", (0.62, 0.55, 0.5), (1, 1))
    crate = textured("crate", "textures/surfaces/wood.png", (1.05, 0.9, 0.68), (1, 1))
    bark = textured("bark", "textures/surfaces/bark.png", (1, 1, 1), (1, 2))
    rock = textured("rock", "textures/surfaces/rock.png", (1.0, 0.97, 0.92), (1, 1))
    rock_red = textured("rock_red", "textures/surfaces/rock.png", (1.1, 0.9, 0.76), (1, 1))
    ground = textured("ground_sand", "textures/surfaces/sand.png", (0.86, 0.8, 0.7), (70, 70), 0.02, 0.1)
    grass = textured("grass_patch", "textures/surfaces/grass.png", (1, 1, 1), (6, 6), 0.02, 0.1)
    yard = textured("yard_dirt", "textures/surfaces/sand.png", (0.82, 0.72, 0.6), (8, 8), 0.02, 0.1)
    quarry = textured("quarry_dirt", "textures/surfaces/sand.png", (0.88, 0.68, 0.54), (8, 8), 0.02, 0.1)
    tuft = lit("grass_tuft", (0.36, 0.48, 0.18), 0.03, 0.15)
    tuft_dry = lit("grass_dry", (0.62, 0.58, 0.3), 0.03, 0.15)
    hill = lit("hill", (0.36, 0.5, 0.27), 0.02, 0.1)
    hill_dry = lit("hill_dry", (0.6, 0.52, 0.34), 0.02, 0.1)
    mountain = lit("mountain", (0.46, 0.47, 0.5), 0.02, 0.1)
    leaves = lit("leaves", (0.22, 0.42, 0.16), 0.04, 0.2)
    leaves_dry = lit("leaves_olive", (0.4, 0.46, 0.2), 0.04, 0.2)
    hay = lit("hay", (0.86, 0.72, 0.36), 0.03, 0.15)
    metal = lit("barrel_metal", (0.3, 0.38, 0.44), 0.5, 0.65)
    metal_red = lit("barrel_red", (0.62, 0.16, 0.1), 0.45, 0.6)
    rust = lit("rust", (0.45, 0.26, 0.14), 0.15, 0.3)
    roof = lit("roof_tiles", (0.62, 0.26, 0.16), 0.1, 0.3)
    plaster = lit("plaster", (0.86, 0.8, 0.68), 0.04, 0.2)
    cloth_canvas = lit("canvas_awning", (0.86, 0.3, 0.22), 0.04, 0.2)
    cloth_stripe = lit("canvas_blue", (0.2, 0.42, 0.7), 0.04, 0.2)
    sandbag = lit("sandbag", (0.66, 0.58, 0.42), 0.03, 0.15)
    target_white = lit("target_white", (0.95, 0.94, 0.9))
    target_red = lit("target_red", (0.85, 0.12, 0.1))
    window_dark = lit("window_dark", (0.1, 0.12, 0.16), 0.6, 0.8)

    # people
    skins = [lit("skin_light", (0.93, 0.75, 0.62)), lit("skin_tan", (0.8, 0.58, 0.42)),
             lit("skin_brown", (0.55, 0.36, 0.24)), lit("skin_dark", (0.36, 0.23, 0.16))]
    hairs = [lit("hair_black", (0.08, 0.07, 0.06)), lit("hair_brown", (0.32, 0.2, 0.1)),
             lit("hair_blond", (0.85, 0.7, 0.4)), lit("hair_grey", (0.62, 0.6, 0.58))]
    shirts = [lit("cloth_red", (0.72, 0.14, 0.12)), lit("cloth_blue", (0.16, 0.3, 0.66)),
              lit("cloth_green", (0.2, 0.45, 0.22)), lit("cloth_white", (0.92, 0.92, 0.88)),
              lit("cloth_yellow", (0.92, 0.72, 0.18)), lit("cloth_orange", (0.9, 0.45, 0.12)),
              lit("cloth_purple", (0.42, 0.22, 0.55)), lit("cloth_teal", (0.12, 0.5, 0.52))]
    trousers = [lit("cloth_denim", (0.2, 0.27, 0.45)), lit("cloth_khaki", (0.62, 0.55, 0.38)),
                lit("cloth_black", (0.1, 0.1, 0.11)), lit("cloth_brown", (0.36, 0.24, 0.15)),
                lit("cloth_grey", (0.42, 0.42, 0.44))]
    camo = lit("cloth_camo", (0.34, 0.38, 0.22))
    helmet = lit("helmet_olive", (0.24, 0.28, 0.16), 0.25, 0.45)
    mask = lit("cloth_mask", (0.08, 0.08, 0.09))
    glint = material("muzzle_glint", shader="unlit", color=[1.0, 0.93, 0.62, 1.0], emission=[1.0, 0.85, 0.4])
    shoes = lit("shoes", (0.16, 0.11, 0.08), 0.2, 0.4)
    belt = lit("belt", (0.22, 0.14, 0.08), 0.2, 0.4)
    eyes = lit("eyes", (0.05, 0.05, 0.06), 0.5, 0.8)
    eye_white = lit("eye_white", (0.9, 0.88, 0.84), 0.3, 0.6)
    lips = lit("lips", (0.4, 0.12, 0.11), 0.1, 0.4)
    buckle = lit("buckle", (0.7, 0.62, 0.36), 0.6, 0.7)
    cloth_trim = lit("cloth_trim", (0.92, 0.9, 0.84))
    cloth_trim_grey = lit("cloth_trim_grey", (0.62, 0.64, 0.7))
    vest = lit("vest_olive", (0.2, 0.22, 0.14), 0.04, 0.2)
    pouch = lit("pouch_olive", (0.26, 0.27, 0.17), 0.04, 0.2)
    boots = lit("boots", (0.1, 0.09, 0.08), 0.2, 0.4)
    hat_straw = lit("hat_straw", (0.88, 0.78, 0.48))
    hat_dark = lit("hat_dark", (0.2, 0.16, 0.14))
    cap_red = lit("cap_red", (0.8, 0.18, 0.14))

    # the player's weapons
    gun_metal = lit("gun_metal", (0.16, 0.17, 0.19), 0.7, 0.75)
    gun_black = lit("gun_black", (0.07, 0.07, 0.08), 0.5, 0.6)
    gun_wood = lit("gun_wood", (0.46, 0.26, 0.13), 0.25, 0.5)
    brass = lit("gun_brass", (0.72, 0.55, 0.26), 0.7, 0.7)
    gun_tan = lit("gun_tan", (0.55, 0.47, 0.34), 0.12, 0.35)
    gun_olive = lit("gun_olive", (0.27, 0.3, 0.22), 0.1, 0.3)
    glove = lit("glove", (0.42, 0.31, 0.2), 0.15, 0.35)
    cuff = lit("sleeve_cuff", (0.22, 0.25, 0.17), 0.03, 0.2)
    sleeve = lit("sleeve", (0.3, 0.34, 0.24), 0.03, 0.2)
    lens = lit("scope_lens", (0.15, 0.35, 0.45), 1.0, 0.95)

    # skies: the sunny one that levels 1 to 4 put on, and the scene's own evening sky
    sky_sunny = material("sky_sunny", shader="sky", sky_top=[0.12, 0.36, 0.78], sky_horizon=[0.7, 0.84, 0.96],
                         sky_bottom=[0.52, 0.5, 0.44], sun_direction=[0.35, 0.55, 0.75], sun_color=[1.0, 0.96, 0.82])
    sky_evening = material("sky_evening", shader="sky", sky_top=[0.2, 0.3, 0.58], sky_horizon=[0.98, 0.7, 0.45],
                           sky_bottom=[0.45, 0.36, 0.3], sun_direction=[-0.45, 0.2, 0.85], sun_color=[1.0, 0.72, 0.4])


GLASSES = [M.glass_green, M.glass_brown, M.glass_clear, M.glass_blue]
LABELS = [M.label_cream, M.label_red, M.label_blue]


def stone_material(w, h):
    return tiled("stone_wall", "textures/surfaces/stone_blocks.png", (1.0, 0.97, 0.9), w, h, 2.4, 1.6)
