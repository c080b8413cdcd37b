"""The add-ons that bring blocks and builds: furniture, sky islands, castles and banners. Builds are lists of boxes of
blocks that become both the fill commands of a function and the picture of what it builds."""

from box_model import Bone, Cube, Model
from box_render import block_box
from scene_art import (BLOCK, DIRT, STONE, WALLPAPER, WOOD_FLOOR, bricks, ground, leaves, noise, planks, shot,
                       view)

WOOD = {"wood": (150, 100, 58), "dark": (104, 68, 40)}


def furniture_block(pack, short, model, palette, names, height, recipe, extra=None):
    components = {
        "minecraft:collision_box": {"origin": [-8, 0, -8], "size": [16, height, 16]},
        "minecraft:selection_box": {"origin": [-8, 0, -8], "size": [16, height, 16]},
        "minecraft:destructible_by_mining": {"seconds_to_destroy": 1.0},
        "minecraft:flammable": {"catch_chance_modifier": 5, "destroy_chance_modifier": 20},
        "minecraft:light_dampening": 0,
        "minecraft:map_color": "#96643a",
    }
    components.update(extra or {})
    texture = model.texture(palette, short)
    identifier = pack.block(short, texture, names, components, category="items", sound="wood", model=model)
    pattern, key = recipe
    pack.shaped(short, pattern, key, identifier)
    return texture


def legs_of(size, height, inset, paint="dark"):
    lo, hi = -8 + inset, 8 - inset - size
    return [Cube((x, 0, z), (size, height, size), paint) for x in (lo, hi) for z in (lo, hi)]


TABLE = Model("geometry.modshelf.table", [Bone("table", (0, 0, 0), [Cube((-8, 12, -8), (16, 2, 16), "wood")] +
                                               legs_of(2, 12, 1))], bounds=(1, 1))
CHAIR = Model("geometry.modshelf.chair", [Bone("chair", (0, 0, 0), [
    Cube((-6, 7, -6), (12, 2, 12), "wood"), Cube((-6, 9, 4), (12, 10, 2), "wood")] + legs_of(2, 7, 2))],
    bounds=(1, 1.5))
LAMP = Model("geometry.modshelf.lamp", [Bone("lamp", (0, 0, 0), [
    Cube((-3, 0, -3), (6, 1, 6), "dark"), Cube((-1, 1, -1), (2, 8, 2), "dark"), Cube((-5, 9, -5), (10, 6, 10), "glow")])],
    bounds=(1, 1))
SHELF = Model("geometry.modshelf.shelf", [Bone("shelf", (0, 0, 0), [
    Cube((-8, 0, 6), (16, 16, 2), "dark"), Cube((-8, 0, -8), (1, 16, 14), "wood"), Cube((7, 0, -8), (1, 16, 14), "wood"),
    Cube((-7, 0, -8), (14, 1, 14), "wood"), Cube((-7, 7, -8), (14, 1, 14), "wood"), Cube((-7, 15, -8), (14, 1, 14), "wood"),
    Cube((-6, 8, -5), (2, 6, 4), "red"), Cube((-3, 8, -5), (2, 5, 4), "blue"), Cube((0, 8, -5), (3, 6, 4), "green"),
    Cube((-5, 1, -5), (4, 4, 4), "blue"), Cube((2, 1, -5), (3, 5, 4), "red")])], bounds=(1, 1))


def furniture(pack):
    books = dict(WOOD, red=(170, 40, 40), blue=(50, 70, 160), green=(50, 130, 70))
    s, g = "minecraft:stick", "minecraft:glowstone_dust"
    pieces = [
        (TABLE, furniture_block(pack, "table", TABLE, WOOD, {"en": "Table", "de": "Tisch", "ru": "Стол",
                                                             "es": "Mesa", "pt-BR": "Mesa"}, 14,
                                (["SSS", "S S", "S S"], {"S": s}))),
        (CHAIR, furniture_block(pack, "chair", CHAIR, WOOD, {"en": "Chair", "de": "Stuhl", "ru": "Стул",
                                                             "es": "Silla", "pt-BR": "Cadeira"}, 9,
                                (["S  ", "SSS", "S S"], {"S": s}))),
        (LAMP, furniture_block(pack, "lamp", LAMP, dict(WOOD, glow=(255, 226, 140)),
                               {"en": "Lamp", "de": "Lampe", "ru": "Лампа", "es": "Lámpara", "pt-BR": "Luminária"},
                               15, (["G", "S", "S"], {"G": g, "S": s}), {"minecraft:light_emission": 15})),
        (SHELF, furniture_block(pack, "shelf", SHELF, books, {"en": "Shelf", "de": "Regal", "ru": "Полка",
                                                              "es": "Estante", "pt-BR": "Estante"}, 16,
                                (["SSS", "SSS", "SSS"], {"S": s}))),
    ]
    layouts = [
        [(0, (0, 0)), (1, (-1, 0)), (1, (1, 0)), (2, (2, -1)), (3, (-2, -1))],
        [(3, (-1, -1)), (3, (0, -1)), (2, (1, -1)), (1, (0, 1))],
        [(0, (0, 0)), (0, (1, 0)), (1, (0, 1)), (1, (1, 1)), (2, (-1, -1)), (3, (2, -1))],
    ]

    def picture(k):
        canvas = shot((214, 196, 170), (190, 170, 146))
        v = view(canvas, yaw=[-30, 15, -45][k], pitch=28, scale=4.4, centre=(228, 170))
        ground(v, half=3, top=WOOD_FLOOR, side=WOOD_FLOOR, depth=1)
        block_box(v, (-3 * BLOCK, 0, 2 * BLOCK), (3 * BLOCK, 3 * BLOCK, 2 * BLOCK + 2), {"*": WALLPAPER})
        for piece, (x, z) in layouts[k]:
            model, texture = pieces[piece]
            model.draw(v, texture, (x * BLOCK, 0, z * BLOCK))
        return canvas
    return [lambda k=k: picture(k) for k in range(3)]


def solid_block(pack, short, texture, names, sound="stone", render="opaque", seconds=1.5):
    return pack.block(short, texture, names, {"minecraft:destructible_by_mining": {"seconds_to_destroy": seconds}},
                      sound=sound, render=render)


def fill_commands(build, lift=0):
    """One fill command per box of (x0, y0, z0, x1, y1, z1, block), corners included, relative to the caller."""
    return [f"fill ~{x0} ~{y0 + lift} ~{z0} ~{x1} ~{y1 + lift} ~{z1} {block}" for x0, y0, z0, x1, y1, z1, block in build]


def draw_build(v, build, textures, offset=(0, 0, 0)):
    ox, oy, oz = offset
    for x0, y0, z0, x1, y1, z1, block in build:
        block_box(v, ((x0 + ox) * BLOCK, (y0 + oy) * BLOCK, (z0 + oz) * BLOCK),
                  ((x1 + ox + 1) * BLOCK, (y1 + oy + 1) * BLOCK, (z1 + oz + 1) * BLOCK), textures[block])


ISLAND = [
    (-4, 0, -4, 4, 0, 4, "modshelf:sky_moss"), (-4, -1, -4, 4, -1, 4, "minecraft:dirt"),
    (-3, -3, -3, 3, -2, 3, "minecraft:dirt"), (-2, -5, -2, 2, -4, 2, "minecraft:stone"),
    (-1, -6, -1, 1, -6, 1, "minecraft:stone"),
    (2, 1, 2, 2, 3, 2, "modshelf:sky_wood"), (0, 4, 0, 4, 6, 4, "modshelf:sky_leaves"),
    (-2, 1, -2, -2, 1, -2, "minecraft:chest"),
    (-8, -4, -7, -5, -4, -4, "modshelf:cloud"), (5, -3, -6, 8, -3, -3, "modshelf:cloud"),
    (-2, -8, 5, 1, -8, 8, "modshelf:cloud"),
]
ISLAND_LIFT = 20
BRIDGE = [(1, -1, -1, 16, -1, 1, "modshelf:cloud")]


def sky_islands(pack):
    textures = {
        "modshelf:cloud": noise((246, 248, 252), 21, spread=(0.95, 1.02)),
        "modshelf:sky_moss": noise((110, 190, 120), 22),
        "modshelf:sky_wood": planks((176, 140, 200), 23),
        "modshelf:sky_leaves": leaves((200, 120, 200), 24),
    }
    names = {
        "cloud": {"en": "Cloud Block", "de": "Wolkenblock", "ru": "Облачный блок", "es": "Bloque de nube",
                  "pt-BR": "Bloco de nuvem"},
        "sky_moss": {"en": "Sky Moss", "de": "Himmelsmoos", "ru": "Небесный мох", "es": "Musgo celeste",
                     "pt-BR": "Musgo celeste"},
        "sky_wood": {"en": "Sky Wood", "de": "Himmelsholz", "ru": "Небесное дерево", "es": "Madera celeste",
                     "pt-BR": "Madeira celeste"},
        "sky_leaves": {"en": "Sky Leaves", "de": "Himmelslaub", "ru": "Небесная листва", "es": "Hojas celestes",
                       "pt-BR": "Folhas celestes"},
    }
    sounds = {"cloud": "cloth", "sky_moss": "grass", "sky_wood": "wood", "sky_leaves": "grass"}
    for short, texts in names.items():
        solid_block(pack, short, textures["modshelf:" + short], texts, sound=sounds[short],
                    render="alpha_test" if short == "sky_leaves" else "opaque", seconds=0.6)
    pack.shaped("cloud", ["WW", "WW"], {"W": "minecraft:snowball"}, "modshelf:cloud", 4)
    pack.function("sky_islands/island", fill_commands(ISLAND, ISLAND_LIFT) + ["tp @s ~ ~21 ~"])
    pack.function("sky_islands/bridge", fill_commands(BRIDGE))
    textures = {block: {"*": texture} for block, texture in textures.items()}
    textures["minecraft:dirt"] = {"*": DIRT}
    textures["minecraft:stone"] = {"*": STONE}
    textures["minecraft:chest"] = {"*": planks((120, 80, 40), 25)}

    def picture(k):
        canvas = shot((90, 160, 240), (210, 232, 255))
        v = view(canvas, yaw=-35, pitch=24, scale=[0.95, 0.7][k], centre=(228, [165, 140][k]))
        if k == 0:
            draw_build(v, ISLAND, textures)
        else:
            draw_build(v, ISLAND, textures, (-12, 0, 0))
            draw_build(v, [(x0 - 11, y0 + 1, z0, x1 - 11, y1 + 1, z1, b) for x0, y0, z0, x1, y1, z1, b in BRIDGE],
                       textures)
            draw_build(v, ISLAND, textures, (10, 2, 0))
        return canvas
    return [lambda k=k: picture(k) for k in range(2)]


def crenels(x0, x1, y, z0, z1, block):
    return [(x, y, z, x, y, z, block) for x in range(x0, x1 + 1) for z in range(z0, z1 + 1)
            if (x in (x0, x1) or z in (z0, z1)) and (x + z) % 2 == 0]


STONE_ID = "modshelf:castle_stone"
TOWER = [
    (2, 0, -2, 2, 7, -1, STONE_ID), (2, 0, 1, 2, 7, 2, STONE_ID), (2, 2, 0, 2, 7, 0, STONE_ID),
    (6, 0, -2, 6, 7, 2, STONE_ID), (3, 0, -2, 5, 7, -2, STONE_ID), (3, 0, 2, 5, 7, 2, STONE_ID),
    (3, 7, -1, 5, 7, 1, STONE_ID)] + crenels(2, 6, 8, -2, 2, STONE_ID)
WALL = [(2, 0, -5, 2, 3, 5, STONE_ID)] + [(2, 4, z, 2, 4, z, STONE_ID) for z in range(-5, 6, 2)]
GATE = [(2, 0, -3, 2, 5, -2, STONE_ID), (2, 0, 2, 2, 5, 3, STONE_ID), (2, 4, -1, 2, 5, 1, STONE_ID)] + \
    [(2, 6, z, 2, 6, z, STONE_ID) for z in (-3, -1, 1, 3)]


def castle(pack):
    texture = bricks((150, 148, 140), 31)
    solid_block(pack, "castle_stone", texture, {"en": "Castle Stone", "de": "Burgstein", "ru": "Замковый камень",
                                                "es": "Piedra de castillo", "pt-BR": "Pedra de castelo"})
    pack.shaped("castle_stone", ["CC", "CC"], {"C": "minecraft:cobblestone"}, "modshelf:" + "castle_stone", 4)
    builds = {"tower": TOWER, "wall": WALL, "gate": GATE}
    for name, build in builds.items():
        pack.function("castle/" + name, fill_commands(build))
    textures = {STONE_ID: {"*": texture}}

    def picture(k):
        canvas = shot((130, 180, 230), (230, 240, 250))
        v = view(canvas, yaw=-55, pitch=22, scale=[1.5, 1.3, 0.95][k], centre=(228, 200))
        ground(v, half=14)
        if k == 0:
            draw_build(v, TOWER, textures, (-4, 0, 0))
        elif k == 1:
            draw_build(v, GATE, textures, (-2, 0, 0))
            draw_build(v, WALL, textures, (-2, 0, -9))
            draw_build(v, WALL, textures, (-2, 0, 9))
        else:
            draw_build(v, GATE, textures, (-2, 0, 0))
            draw_build(v, WALL, textures, (-2, 0, -9))
            draw_build(v, TOWER, textures, (-6, 0, -16))
            draw_build(v, WALL, textures, (-2, 0, 9))
            draw_build(v, TOWER, textures, (-6, 0, 16))
        return canvas
    return [lambda k=k: picture(k) for k in range(3)]


def flag_model(short):
    return Model(f"geometry.modshelf.{short}", [Bone("flag", (0, 0, 0), [
        Cube((-8, 0, -1), (2, 16, 2), "pole"),
        Cube((-6, 7, 0), (12, 8, 1), "cloth", [("north", 0.3, 0.3, 0.7, 0.7, "sign"), ("south", 0.3, 0.3, 0.7, 0.7, "sign")])])],
        bounds=(1, 1))


def banners(pack):
    for colour, cloth, dye, texts in (
            ("red", (180, 36, 40), "minecraft:red_dye",
             {"en": "Red Castle Flag", "de": "Rote Burgfahne", "ru": "Красный флаг замка",
              "es": "Bandera roja de castillo", "pt-BR": "Bandeira vermelha de castelo"}),
            ("blue", (40, 70, 170), "minecraft:blue_dye",
             {"en": "Blue Castle Flag", "de": "Blaue Burgfahne", "ru": "Синий флаг замка",
              "es": "Bandera azul de castillo", "pt-BR": "Bandeira azul de castelo"})):
        short = colour + "_flag"
        furniture_block(pack, short, flag_model(short), {"pole": (110, 74, 44), "cloth": cloth, "sign": (240, 210, 80)}, texts, 16,
                        (["SPP", "SDD", "S  "], {"S": "minecraft:stick", "P": "minecraft:paper", "D": dye}))
    return []
