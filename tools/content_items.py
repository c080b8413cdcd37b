"""The add-ons that bring things to hold and wear: magic wands with their spells, and dragon-scale armour."""

from box_model import Bone, Cube, Model
from canvas import Canvas, shade
from scene_art import ground, noise, shot, view

SPELLS = [
    # name, glow colour, the vanilla ingredient of its recipe, what a bolt does on hitting, texts of wand and charge
    ("fire", (255, 120, 40), "minecraft:blaze_powder",
     {"impact_damage": {"damage": 4, "knockback": True, "destroy_on_hit": True},
      "catch_fire": {"fire_affected_by_griefing": True}, "remove_on_hit": {}},
     {"en": "Fire Wand", "de": "Feuerstab", "ru": "Огненный жезл", "es": "Varita de fuego", "pt-BR": "Varinha de fogo"},
     {"en": "Fire Charge Crystal", "de": "Feuerkristall", "ru": "Огненный кристалл", "es": "Cristal de fuego",
      "pt-BR": "Cristal de fogo"}),
    ("frost", (120, 200, 255), "minecraft:snowball",
     {"impact_damage": {"damage": 2, "knockback": True, "destroy_on_hit": True},
      "mob_effect": {"effect": "slowness", "durationeasy": 100, "durationnormal": 160, "durationhard": 200,
                     "amplifier": 2}, "remove_on_hit": {}},
     {"en": "Frost Wand", "de": "Froststab", "ru": "Ледяной жезл", "es": "Varita de escarcha",
      "pt-BR": "Varinha de gelo"},
     {"en": "Frost Charge Crystal", "de": "Frostkristall", "ru": "Ледяной кристалл", "es": "Cristal de escarcha",
      "pt-BR": "Cristal de gelo"}),
    ("light", (255, 248, 170), "minecraft:glowstone_dust",
     {"impact_damage": {"damage": 1, "knockback": True, "destroy_on_hit": True},
      "mob_effect": {"effect": "blindness", "durationeasy": 60, "durationnormal": 100, "durationhard": 140,
                     "amplifier": 0}, "remove_on_hit": {}},
     {"en": "Light Wand", "de": "Lichtstab", "ru": "Световой жезл", "es": "Varita de luz", "pt-BR": "Varinha de luz"},
     {"en": "Light Charge Crystal", "de": "Lichtkristall", "ru": "Световой кристалл", "es": "Cristal de luz",
      "pt-BR": "Cristal de luz"}),
]
BOLT_NAMES = {"fire": {"en": "Fire Bolt", "de": "Feuerblitz", "ru": "Огненный снаряд", "es": "Rayo de fuego",
                       "pt-BR": "Raio de fogo"},
              "frost": {"en": "Frost Bolt", "de": "Frostblitz", "ru": "Ледяной снаряд", "es": "Rayo de escarcha",
                        "pt-BR": "Raio de gelo"},
              "light": {"en": "Light Bolt", "de": "Lichtblitz", "ru": "Световой снаряд", "es": "Rayo de luz",
                        "pt-BR": "Raio de luz"}}


def wand_icon(glow):
    canvas = Canvas(16, 16, (0, 0, 0, 0))
    for i in range(11):
        canvas.rect(2 + i, 13 - i, 2, 2, shade((120, 78, 44), 0.8 + 0.02 * i))
    canvas.rect(11, 1, 4, 4, glow)
    canvas.rect(12, 2, 2, 2, shade(glow, 1.25))
    return canvas


def crystal_icon(glow):
    canvas = Canvas(16, 16, (0, 0, 0, 0))
    for y in range(2, 14):
        half = 6 - abs(y - 8) if y >= 8 else (y - 2)
        canvas.rect(8 - half, y, 2 * half, 1, shade(glow, 0.75 + 0.04 * (14 - y)))
    canvas.rect(6, 5, 2, 2, (255, 255, 255))
    return canvas


def bolt_model(name):
    return Model(f"geometry.modshelf.{name}_bolt", [Bone("bolt", (0, 2, 0), [
        Cube((-2, 0, -2), (4, 4, 4), "core"), Cube((-1, 1, 2), (2, 2, 3), "trail")])], bounds=(0.5, 0.5))


def wands(pack):
    art = []
    for name, glow, ingredient, on_hit, wand_names, charge_names in SPELLS:
        model = bolt_model(name)
        texture = model.texture({"core": glow, "trail": shade(glow, 0.7)}, name + "bolt")
        bolt = pack.entity(name + "_bolt", model, [(name, texture)], {
            "minecraft:type_family": {"family": ["spell", "projectile"]},
            "minecraft:collision_box": {"width": 0.25, "height": 0.25},
            "minecraft:projectile": {"on_hit": on_hit, "power": 1.6, "gravity": 0.0, "uncertainty_base": 1,
                                     "uncertainty_multiplier": 0, "anchor": 1, "offset": [0, -0.1, 0],
                                     "inertia": 1, "liquid_inertia": 1},
            "minecraft:physics": {},
            "minecraft:pushable": {"is_pushable": False, "is_pushable_by_piston": True},
        }, BOLT_NAMES[name], None)
        charge_icon = crystal_icon(glow)
        charge = pack.item(name + "_charge", charge_icon, charge_names, {
            "minecraft:max_stack_size": 64,
            "minecraft:projectile": {"projectile_entity": bolt, "minimum_critical_power": 1.25}}, category="items")
        icon = wand_icon(glow)
        wand = pack.item(name + "_wand", icon, wand_names, {
            "minecraft:max_stack_size": 1,
            "minecraft:hand_equipped": True,
            "minecraft:durability": {"max_durability": 200},
            "minecraft:shooter": {"ammunition": [{"item": charge, "use_offhand": True, "search_inventory": True,
                                                  "use_in_creative": True}],
                                  "max_draw_duration": 0.5, "scale_power_by_draw_duration": True,
                                  "charge_on_draw": False},
            "minecraft:use_modifiers": {"use_duration": 3600, "movement_modifier": 0.35}})
        pack.shaped(name + "_wand", ["  X", " S ", "S  "], {"X": ingredient, "S": "minecraft:stick"}, wand)
        pack.shapeless(name + "_charge", [ingredient, "minecraft:quartz"], charge, 4)
        art.append((model, texture, icon, charge_icon))

    def picture(k):
        model, texture, icon, charge_icon = art[k]
        canvas = shot((14, 12, 44), (58, 28, 92))
        v = view(canvas, yaw=-70, pitch=15, scale=5.0, centre=(250, 200))
        ground(v, half=5, top=noise((40, 74, 52), 41), side=noise((64, 52, 50), 42))
        for i in range(4):
            model.draw(v, texture, (0, 12 + 2 * i, -34 + 16 * i))
        for y in range(16):
            for x in range(16):
                colour = icon.get(x, y)
                if colour[3]:
                    canvas.rect(24 + 8 * x, 40 + 8 * y, 8, 8, colour)
                colour = charge_icon.get(x, y)
                if colour[3]:
                    canvas.rect(360 + 4 * x, 24 + 4 * y, 4, 4, colour)
        return canvas
    return [lambda k=k: picture(k) for k in range(3)]


def scales(colour, seed):
    canvas = noise(colour, seed, size=64)
    small = Canvas(64, 32)
    for y in range(32):
        for x in range(64):
            small.put(x, y, canvas.get(x, y)[:3] if (x + 2 * (y // 2 % 2)) % 4 else shade(colour, 0.7))
    return small


def dragon_armour(pack):
    colour = (170, 48, 40)
    icon = Canvas(16, 16, (0, 0, 0, 0))
    icon.rect(3, 2, 10, 12, colour)
    icon.rect(6, 2, 4, 3, (0, 0, 0, 0))
    icon.rect(1, 2, 3, 5, shade(colour, 0.8))
    icon.rect(12, 2, 3, 5, shade(colour, 0.8))
    icon.rect(5, 7, 6, 1, (250, 214, 90))
    item = pack.item("dragon_chestplate", icon, {
        "en": "Dragon Scale Chestplate", "de": "Drachenschuppen-Brustpanzer", "ru": "Нагрудник из драконьей чешуи",
        "es": "Peto de escamas de dragón", "pt-BR": "Peitoral de escamas de dragão"}, {
        "minecraft:max_stack_size": 1,
        "minecraft:wearable": {"slot": "slot.armor.chest", "protection": 7},
        "minecraft:durability": {"max_durability": 528},
        "minecraft:enchantable": {"slot": "armor_torso", "value": 10}})
    pack.attachable("dragon_chestplate", item, scales(colour, 51), "geometry.humanoid.armor.chestplate",
                    "controller.render.armor", {"parent_setup": "variable.chest_layer_visible = 0.0;"})
    pack.shaped("dragon_chestplate", ["I I", "IDI", "III"], {"I": "minecraft:iron_ingot", "D": "minecraft:diamond"},
                item)
    return []
