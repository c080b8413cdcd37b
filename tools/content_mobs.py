"""The add-ons that bring creatures: dragons, pets, cars and sea life. Each function fills a bedrock_pack.Pack and
returns its screenshots, drawn from the very models and textures it put in the pack."""

from box_model import Bone, Cube, Model
from scene_art import SAND, ground, noise, shot, view

ASPHALT = noise((66, 66, 72), 17, spread=(0.9, 1.1))

EYES = [("north", 0.12, 0.3, 0.36, 0.55, "eye"), ("north", 0.64, 0.3, 0.88, 0.55, "eye")]
WALK = {"look_at_target": "animation.common.look_at_target", "walk": "animation.quadruped.walk"}


def legs(x_pairs, z_pairs, size, paint):
    """Four legs named as the game's four-legged walk expects, each pivoting at its top."""
    w, h, d = size
    bones = []
    for i, (x, z) in enumerate((x, z) for z in z_pairs for x in x_pairs):
        bones.append(Bone(f"leg{i}", (x + w / 2, h, z + d / 2), [Cube((x, 0, z), size, paint)]))
    return bones


def variants(names):
    """Component groups that set the variant, and the spawn event that picks one of them at random."""
    groups = {f"modshelf:{name}": {"minecraft:variant": {"value": i}} for i, name in enumerate(names)}
    return groups, [{"weight": 1, "add": {"component_groups": [f"modshelf:{name}"]}} for name in names]


def land_mob(health, width, height, speed):
    return {
        "minecraft:health": {"value": health, "max": health},
        "minecraft:collision_box": {"width": width, "height": height},
        "minecraft:movement": {"value": speed},
        "minecraft:navigation.walk": {"can_path_over_water": True, "avoid_water": True},
        "minecraft:movement.basic": {},
        "minecraft:jump.static": {},
        "minecraft:physics": {},
        "minecraft:pushable": {"is_pushable": True, "is_pushable_by_piston": True},
        "minecraft:nameable": {},
        "minecraft:leashable": {"soft_distance": 4.0, "hard_distance": 6.0, "max_distance": 10.0},
        "minecraft:breathable": {"total_supply": 15, "suffocate_time": 0},
        "minecraft:behavior.float": {"priority": 0},
        "minecraft:behavior.random_stroll": {"priority": 6, "speed_multiplier": 0.8},
        "minecraft:behavior.look_at_player": {"priority": 7, "look_distance": 8},
        "minecraft:behavior.random_look_around": {"priority": 8},
    }


def tameable(item, chance, tamed):
    """A wild group (tempted by and tamed with `item`) and a tamed one; taming swaps the first for the second."""
    groups = {
        "modshelf:wild": {
            "minecraft:tameable": {"probability": chance, "tame_items": [item],
                                   "tame_event": {"event": "modshelf:on_tame", "target": "self"}},
            "minecraft:behavior.tempt": {"priority": 4, "speed_multiplier": 1.1, "items": [item]},
        },
        "modshelf:tamed": dict({"minecraft:is_tamed": {}}, **tamed),
    }
    events = {"modshelf:on_tame": {"remove": {"component_groups": ["modshelf:wild"]},
                                   "add": {"component_groups": ["modshelf:tamed"]}}}
    return groups, events


def surface_spawn(biome_tag, weight, herd):
    return ("animal", [{
        "minecraft:spawns_on_surface": {},
        "minecraft:brightness_filter": {"min": 7, "max": 15, "adjust_for_weather": False},
        "minecraft:weight": {"default": weight},
        "minecraft:herd": {"min_size": herd[0], "max_size": herd[1]},
        "minecraft:biome_filter": {"test": "has_biome_tag", "operator": "==", "value": biome_tag},
    }])


def follow_owner(priority=5):
    return {"minecraft:behavior.follow_owner": {"priority": priority, "speed_multiplier": 1.0, "start_distance": 10,
                                                "stop_distance": 3}}


DRAGON_MODEL = Model("geometry.modshelf.dragon", [
    Bone("body", (0, 14, 0), [Cube((-5, 10, -8), (10, 9, 18), "body"), Cube((-1, 19, -6), (2, 2, 14), "horn")]),
    Bone("head", (0, 17, -8), [Cube((-2, 15, -14), (4, 5, 6), "body"),
                               Cube((-4, 16, -22), (8, 7, 8), "body", EYES),
                               Cube((-3, 16, -27), (6, 4, 5), "belly"),
                               Cube((-3, 23, -18), (1, 3, 2), "horn"), Cube((2, 23, -18), (1, 3, 2), "horn")],
         parent="body"),
    Bone("wings", (0, 18, 0), [Cube((5, 18, -6), (14, 1, 12), "wing"), Cube((-19, 18, -6), (14, 1, 12), "wing")],
         parent="body"),
    Bone("tail", (0, 14, 10), [Cube((-2, 12, 10), (4, 4, 10), "body"), Cube((-1, 13, 20), (2, 2, 8), "belly")],
         parent="body"),
] + legs((-5, 1), (-7, 5), (4, 10, 4), "belly"), bounds=(4, 2.5))

DRAGON_KINDS = [
    ("fire", {"body": (170, 48, 40), "belly": (236, 146, 60), "wing": (110, 30, 36), "horn": (250, 214, 90),
              "eye": (255, 236, 80)}),
    ("forest", {"body": (52, 120, 64), "belly": (150, 190, 90), "wing": (34, 80, 48), "horn": (210, 200, 150),
                "eye": (250, 230, 90)}),
    ("ice", {"body": (130, 180, 222), "belly": (228, 242, 250), "wing": (80, 128, 190), "horn": (245, 250, 255),
             "eye": (40, 80, 160)}),
]


def dragons(pack):
    textures = [(kind, DRAGON_MODEL.texture(palette, "dragon" + kind)) for kind, palette in DRAGON_KINDS]
    groups, picks = variants([kind for kind, _palette in DRAGON_KINDS])
    tame_groups, events = tameable("beef", 0.34, dict({
        "minecraft:rideable": {"seat_count": 1, "family_types": ["player"], "interact_text": "action.interact.ride.horse",
                               "seats": {"position": [0.0, 1.35, -0.1]}},
        "minecraft:input_ground_controlled": {},
        "minecraft:movement": {"value": 0.34},
    }, **follow_owner()))
    groups.update(tame_groups)
    events["minecraft:entity_spawned"] = {"sequence": [{"randomize": picks},
                                                       {"add": {"component_groups": ["modshelf:wild"]}}]}
    components = land_mob(40, 1.6, 1.6, 0.25)
    components.update({
        "minecraft:type_family": {"family": ["dragon", "mob"]},
        "minecraft:damage_sensor": {"triggers": {"cause": "fall", "deals_damage": False}},
        "minecraft:fire_immune": True,
    })
    pack.entity("dragon", DRAGON_MODEL, textures, components,
                {"en": "Dragon", "de": "Drache", "ru": "Дракон", "es": "Dragón", "pt-BR": "Dragão"},
                ("#aa3028", "#f0c050"), groups, events, surface_spawn("mountains", 2, (1, 1)),
                animations=WALK)

    def picture(k):
        canvas = shot([(255, 176, 120), (150, 200, 240), (200, 225, 250)][k], (120, 160, 110))
        v = view(canvas, yaw=-35 + 25 * k, pitch=20, scale=5.2, centre=(228, 185))
        ground(v, half=3)
        DRAGON_MODEL.draw(v, textures[k][1])
        return canvas
    return [lambda k=k: picture(k) for k in range(3)]


PUP_MODEL = Model("geometry.modshelf.pup", [
    Bone("body", (0, 9, 0), [Cube((-3, 6, -5), (6, 6, 10), "coat"), Cube((-1, 10, 5), (2, 2, 6), "coat")]),
    Bone("head", (0, 12, -5), [Cube((-3, 9, -10), (6, 6, 5), "coat", EYES),
                               Cube((-2, 9, -12), (4, 3, 2), "muzzle", [("north", 0.3, 0.0, 0.7, 0.4, "eye")]),
                               Cube((-3, 15, -8), (2, 2, 1), "ear"), Cube((1, 15, -8), (2, 2, 1), "ear")],
         parent="body"),
] + legs((-3, 1), (-5, 3), (2, 6, 2), "coat"), bounds=(1.5, 1.5))

PUP_COATS = [
    ("golden", {"coat": (214, 160, 90), "muzzle": (240, 214, 170), "ear": (170, 116, 60), "eye": (30, 24, 20)}),
    ("black", {"coat": (52, 50, 54), "muzzle": (120, 110, 100), "ear": (30, 30, 32), "eye": (230, 200, 90)}),
    ("white", {"coat": (236, 234, 226), "muzzle": (200, 190, 180), "ear": (190, 150, 120), "eye": (30, 24, 20)}),
]


def pets(pack):
    textures = [(coat, PUP_MODEL.texture(palette, "pup" + coat)) for coat, palette in PUP_COATS]
    groups, picks = variants([coat for coat, _palette in PUP_COATS])
    tame_groups, events = tameable("bone", 0.5, dict({
        "minecraft:sittable": {},
        "minecraft:behavior.stay_while_sitting": {"priority": 3},
        "minecraft:behavior.owner_hurt_by_target": {"priority": 1},
        "minecraft:behavior.owner_hurt_target": {"priority": 2},
        "minecraft:behavior.melee_attack": {"priority": 3, "speed_multiplier": 1.2},
        "minecraft:attack": {"damage": 3},
    }, **follow_owner(6)))
    groups.update(tame_groups)
    events["minecraft:entity_spawned"] = {"sequence": [{"randomize": picks},
                                                       {"add": {"component_groups": ["modshelf:wild"]}}]}
    components = land_mob(16, 0.6, 0.8, 0.3)
    components["minecraft:type_family"] = {"family": ["pup", "mob"]}
    pack.entity("pup", PUP_MODEL, textures, components,
                {"en": "Pup", "de": "Welpe", "ru": "Щенок", "es": "Cachorro", "pt-BR": "Filhote"},
                ("#d6a05a", "#5a3a20"), groups, events, surface_spawn("forest", 6, (1, 3)), animations=WALK)

    def picture(k):
        canvas = shot((160, 210, 250), (225, 240, 255))
        v = view(canvas, yaw=-30 + 40 * k, pitch=20, scale=6.5, centre=(228, 175))
        ground(v, half=2)
        for i, (x, z) in enumerate(((-18, 4), (4, -10), (22, 8))):
            PUP_MODEL.draw(v, textures[(i + k) % 3][1], (x, 0, z))
        return canvas
    return [lambda k=k: picture(k) for k in range(2)]


CAR_MODEL = Model("geometry.modshelf.car", [
    Bone("body", (0, 0, 0), [
        Cube((-8, 3, -14), (16, 6, 28), "paint", [("north", 0.05, 0.2, 0.3, 0.55, "light"),
                                                  ("north", 0.7, 0.2, 0.95, 0.55, "light"),
                                                  ("south", 0.05, 0.2, 0.3, 0.5, "rear"),
                                                  ("south", 0.7, 0.2, 0.95, 0.5, "rear")]),
        Cube((-7, 9, -6), (14, 6, 14), "paint", [("north", 0.08, 0.1, 0.92, 0.85, "glass"),
                                                 ("south", 0.08, 0.1, 0.92, 0.85, "glass"),
                                                 ("east", 0.08, 0.1, 0.45, 0.85, "glass"),
                                                 ("east", 0.55, 0.1, 0.92, 0.85, "glass"),
                                                 ("west", 0.08, 0.1, 0.45, 0.85, "glass"),
                                                 ("west", 0.55, 0.1, 0.92, 0.85, "glass")]),
    ]),
    Bone("wheels", (0, 2, 0), [Cube((x, 0, z), (2, 5, 5), "tyre") for z in (-12, 6) for x in (-9, 7)]),
], bounds=(3, 2))

CAR_PAINTS = ["red", "blue", "white", "green"]
CAR_COLOURS = [(196, 36, 34), (36, 84, 190), (236, 236, 232), (34, 150, 84)]


def cars(pack):
    textures = [(paint, CAR_MODEL.texture({"paint": colour, "light": (255, 246, 190), "rear": (220, 30, 30),
                                           "glass": (160, 206, 236), "tyre": (28, 28, 30)}, "car" + paint))
                for paint, colour in zip(CAR_PAINTS, CAR_COLOURS)]
    groups, picks = variants(CAR_PAINTS)
    components = {
        "minecraft:type_family": {"family": ["car", "inanimate"]},
        "minecraft:health": {"value": 30, "max": 30},
        "minecraft:collision_box": {"width": 1.6, "height": 1.0},
        "minecraft:movement": {"value": 0.4},
        "minecraft:movement.basic": {},
        "minecraft:navigation.walk": {"can_path_over_water": False},
        "minecraft:input_ground_controlled": {},
        "minecraft:rideable": {"seat_count": 2, "family_types": ["player"], "interact_text": "action.interact.ride.boat",
                               "seats": [{"position": [0.0, 0.55, -0.1]}, {"position": [0.0, 0.55, 0.5]}]},
        "minecraft:physics": {},
        "minecraft:pushable": {"is_pushable": False, "is_pushable_by_piston": True},
        "minecraft:knockback_resistance": {"value": 1.0},
        "minecraft:damage_sensor": {"triggers": {"cause": "fall", "deals_damage": False}},
        "minecraft:nameable": {},
    }
    events = {"minecraft:entity_spawned": {"randomize": picks}}
    pack.entity("car", CAR_MODEL, textures, components,
                {"en": "Car", "de": "Auto", "ru": "Машина", "es": "Coche", "pt-BR": "Carro"},
                ("#c42422", "#f0f0f0"), groups, events)

    def picture(k):
        canvas = shot((120, 170, 220), (210, 225, 240))
        v = view(canvas, yaw=-40 + 70 * k, pitch=20, scale=4.4, centre=(228, 170))
        ground(v, half=3, top=ASPHALT)
        CAR_MODEL.draw(v, textures[2 * k][1], (-14, 0, 6))
        CAR_MODEL.draw(v, textures[2 * k + 1][1], (16, 0, -8))
        return canvas
    return [lambda k=k: picture(k) for k in range(2)]


FISH_MODEL = Model("geometry.modshelf.reef_fish", [
    Bone("body", (0, 1, 0), [Cube((-1, 0, -3), (2, 3, 6), "scale", [("east", 0.05, 0.2, 0.3, 0.5, "eye"),
                                                                     ("west", 0.7, 0.2, 0.95, 0.5, "eye"),
                                                                     ("east", 0.45, 0.0, 0.6, 1.0, "stripe"),
                                                                     ("west", 0.4, 0.0, 0.55, 1.0, "stripe")]),
                             Cube((-1, 3, -1), (2, 1, 2), "fin")]),
    Bone("tail", (0, 1, 3), [Cube((-1, 0, 3), (2, 3, 2), "fin")], parent="body"),
], bounds=(0.5, 0.5))

FISH_KINDS = [
    ("orange", {"scale": (250, 130, 40), "fin": (255, 240, 230), "stripe": (255, 250, 245), "eye": (20, 20, 20)}),
    ("yellow", {"scale": (250, 214, 60), "fin": (60, 90, 200), "stripe": (50, 80, 190), "eye": (20, 20, 20)}),
    ("pink", {"scale": (230, 96, 150), "fin": (120, 220, 220), "stripe": (255, 200, 230), "eye": (20, 20, 20)}),
]

WHALE_MODEL = Model("geometry.modshelf.whale", [
    Bone("body", (0, 6, 0), [Cube((-8, 0, -16), (16, 12, 32), "skin", [("east", 0.05, 0.35, 0.12, 0.5, "eye"),
                                                                        ("west", 0.88, 0.35, 0.95, 0.5, "eye"),
                                                                        ("north", 0.0, 0.7, 1.0, 1.0, "belly")]),
                             Cube((-14, 2, -6), (6, 2, 8), "skin"), Cube((8, 2, -6), (6, 2, 8), "skin")]),
    Bone("tail", (0, 6, 16), [Cube((-3, 4, 16), (6, 5, 10), "skin"), Cube((-10, 5, 26), (20, 2, 6), "skin")],
         parent="body"),
], bounds=(4, 2))

SWIM = {
    "minecraft:breathable": {"breathes_air": False, "breathes_water": True, "suffocate_time": 0, "total_supply": 15},
    "minecraft:navigation.generic": {"is_amphibious": False, "can_path_over_water": False, "can_swim": True,
                                     "can_walk": False, "can_breach": False, "can_sink": False},
    "minecraft:movement.basic": {},
    "minecraft:underwater_movement": {"value": 0.12},
    "minecraft:behavior.swim_idle": {"priority": 5},
    "minecraft:behavior.swim_wander": {"priority": 4, "interval": 0.1, "look_ahead": 2},
    "minecraft:behavior.random_swim": {"priority": 3, "speed_multiplier": 1, "xz_dist": 16, "y_dist": 4,
                                       "interval": 0},
    "minecraft:physics": {},
    "minecraft:pushable": {"is_pushable": True, "is_pushable_by_piston": True},
    "minecraft:nameable": {},
}


def underwater_spawn(tags, weight, herd):
    return ("water_animal", [{
        "minecraft:spawns_underwater": {},
        "minecraft:distance_filter": {"min": 12, "max": 32},
        "minecraft:weight": {"default": weight},
        "minecraft:herd": {"min_size": herd[0], "max_size": herd[1]},
        "minecraft:height_filter": {"min": 0, "max": 64},
        "minecraft:biome_filter": [{"test": "has_biome_tag", "operator": "==", "value": tag} for tag in tags],
    }])


def ocean(pack):
    fish_textures = [(kind, FISH_MODEL.texture(palette, "fish" + kind)) for kind, palette in FISH_KINDS]
    groups, picks = variants([kind for kind, _palette in FISH_KINDS])
    fish = dict(SWIM)
    fish.update({"minecraft:type_family": {"family": ["fish", "mob"]}, "minecraft:health": {"value": 3, "max": 3},
                 "minecraft:collision_box": {"width": 0.4, "height": 0.4}, "minecraft:movement": {"value": 0.12},
                 "minecraft:flocking": {"in_water": True, "match_variants": True, "low_flock_limit": 3,
                                        "high_flock_limit": 8, "goal_weight": 2, "loner_chance": 0.1,
                                        "influence_radius": 3, "block_distance": 2, "block_weight": 0.85,
                                        "breach_influence": 7, "separation_weight": 0.65,
                                        "separation_threshold": 0.15, "cohesion_weight": 2.75,
                                        "cohesion_threshold": 1.5, "innner_cohesion_threshold": 1.5,
                                        "min_height": 1.5, "max_height": 6, "use_center_of_mass": False}})
    pack.entity("reef_fish", FISH_MODEL, fish_textures, fish,
                {"en": "Reef Fish", "de": "Rifffisch", "ru": "Рифовая рыба", "es": "Pez de arrecife",
                 "pt-BR": "Peixe de recife"},
                ("#f08228", "#ffffff"), groups, {"minecraft:entity_spawned": {"randomize": picks}},
                underwater_spawn(["ocean", "warm"], 15, (3, 6)))
    whale_texture = WHALE_MODEL.texture({"skin": (70, 90, 126), "belly": (200, 210, 220), "eye": (15, 15, 20)},
                                        "whale")
    whale = dict(SWIM)
    whale.update({"minecraft:type_family": {"family": ["whale", "mob"]}, "minecraft:health": {"value": 60, "max": 60},
                  "minecraft:collision_box": {"width": 2.0, "height": 1.0}, "minecraft:movement": {"value": 0.1},
                  "minecraft:breathable": {"breathes_air": True, "breathes_water": True, "total_supply": 15,
                                           "suffocate_time": 0}})
    pack.entity("whale", WHALE_MODEL, [("whale", whale_texture)], whale,
                {"en": "Whale", "de": "Wal", "ru": "Кит", "es": "Ballena", "pt-BR": "Baleia"},
                ("#46597e", "#c8d2dc"), spawn=underwater_spawn(["ocean", "deep"], 2, (1, 2)))

    def picture(k):
        canvas = shot((40, 150, 200), (10, 50, 110))
        v = view(canvas, yaw=-50 + 30 * k, pitch=16, scale=[8.0, 7.0, 4.2][k], centre=(228, 200))
        ground(v, half=[2, 2, 3][k], top=SAND, side=SAND)
        if k == 2:
            WHALE_MODEL.draw(v, whale_texture, (0, 14, 0))
        for i, (x, y, z) in enumerate(((-22, 10, 0), (-8, 16, -10), (6, 8, 4), (20, 14, -6), (0, 22, 8))):
            FISH_MODEL.draw(v, fish_textures[(i + k) % 3][1], (x + 20 * (k == 2), y + 20 * (k == 2), z))
        return canvas
    return [lambda k=k: picture(k) for k in range(3)]
