"""Collects the files of one add-on's two packs: a behaviour pack (what things do) and a resource pack (how they
look and what they are called), in the game's file formats, with the names of everything in every language we ship.

Everything added lives in the "modshelf" namespace. The pack writes each texture atlas, language file and list once,
when asked for its files, so the order things are added in is the only order in the output.
"""

import json

NAMESPACE = "modshelf"
# The game's language codes for the app's locales, in the app's order.
LOCALES = {"en": "en_US", "de": "de_DE", "ru": "ru_RU", "es": "es_ES", "pt-BR": "pt_BR"}
SPAWN_EGG = {"en": "{} Spawn Egg", "de": "Spawn-Ei ({})", "ru": "Яйцо призыва: {}", "es": "Huevo generador: {}",
             "pt-BR": "Ovo gerador: {}"}
# File formats, from the oldest game version that reads them; a pack's min_engine_version is at least that.
CLIENT_ENTITY_FORMAT = "1.10.0"
GEOMETRY_FORMAT = "1.12.0"
RENDER_CONTROLLER_FORMAT = "1.8.0"
SPAWN_RULES_FORMAT = "1.8.0"
RECIPE_FORMAT = "1.12"


def json_bytes(data):
    return (json.dumps(data, indent=2, ensure_ascii=False) + "\n").encode("utf-8")


def engine_text(engine):
    return ".".join(str(part) for part in engine)


class Pack:
    def __init__(self, engine):
        self.engine = engine
        self.format = engine_text(engine)
        self.behaviour = {}
        self.resources = {}
        self.names = {locale: [] for locale in LOCALES}
        self.terrain = {}
        self.items = {}
        self.block_sounds = {}

    def name(self, key, texts):
        for locale in LOCALES:
            self.names[locale].append((key, texts[locale]))

    def entity(self, short, model, textures, components, names, egg, groups=None, events=None, spawn=None,
               material="entity_alphatest", animations=None):
        """A mob: `textures` is a list of (name, Canvas), picked by the entity's variant when there are several."""
        identifier = NAMESPACE + ":" + short
        description = {"identifier": identifier, "is_spawnable": egg is not None, "is_summonable": True,
                       "is_experimental": False}
        entity = {"description": description, "components": components}
        if groups:
            entity["component_groups"] = groups
        if events:
            entity["events"] = events
        self.behaviour[f"entities/{short}.json"] = json_bytes(
            {"format_version": self.format, "minecraft:entity": entity})
        if spawn:
            self.behaviour[f"spawn_rules/{short}.json"] = json_bytes({
                "format_version": SPAWN_RULES_FORMAT,
                "minecraft:spawn_rules": {"description": {"identifier": identifier, "population_control": spawn[0]},
                                          "conditions": spawn[1]}})
        geometry = model.identifier
        self.resources[f"models/entity/{short}.geo.json"] = json_bytes(model.geometry())
        paths = {}
        for texture_name, canvas in textures:
            path = f"textures/entity/{short}/{texture_name}"
            paths[texture_name] = path
            self.resources[path + ".png"] = canvas.png()
        controller = f"controller.render.{NAMESPACE}.{short}"
        names_in_order = [name for name, _canvas in textures]
        texture_choice = ("Texture." + names_in_order[0] if len(names_in_order) == 1 else "Array.skins[query.variant]")
        render = {"geometry": "Geometry.default", "materials": [{"*": "Material.default"}],
                  "textures": [texture_choice]}
        if len(names_in_order) > 1:
            render["arrays"] = {"textures": {"Array.skins": ["Texture." + name for name in names_in_order]}}
        self.resources[f"render_controllers/{short}.render_controllers.json"] = json_bytes(
            {"format_version": RENDER_CONTROLLER_FORMAT, "render_controllers": {controller: render}})
        client = {"identifier": identifier, "materials": {"default": material}, "textures": paths,
                  "geometry": {"default": geometry}, "render_controllers": [controller]}
        if animations:
            client["animations"] = animations
            client["scripts"] = {"animate": [
                name if name != "walk" else {"walk": "query.modified_move_speed"} for name in animations]}
        if egg:
            client["spawn_egg"] = {"base_color": egg[0], "overlay_color": egg[1]}
        self.resources[f"entity/{short}.entity.json"] = json_bytes(
            {"format_version": CLIENT_ENTITY_FORMAT, "minecraft:client_entity": {"description": client}})
        self.name(f"entity.{identifier}.name", names)
        if egg:
            self.name(f"item.spawn_egg.entity.{identifier}.name",
                      {locale: SPAWN_EGG[locale].format(names[locale]) for locale in LOCALES})
        return identifier

    def block(self, short, texture, names, components, category="construction", sound="stone", model=None,
              render=None):
        """A block: a full cube of `texture`, or `model` (a box_model.Model in block units, sixteen to a block)."""
        identifier = NAMESPACE + ":" + short
        atlas_name = f"{NAMESPACE}_{short}"
        self.resources[f"textures/blocks/{atlas_name}.png"] = texture.png()
        self.terrain[atlas_name] = {"textures": f"textures/blocks/{atlas_name}"}
        self.block_sounds[identifier] = {"sound": sound}
        all_components = {"minecraft:material_instances": {"*": {
            "texture": atlas_name, "render_method": render or ("alpha_test" if model else "opaque")}}}
        if model:
            self.resources[f"models/blocks/{short}.geo.json"] = json_bytes(model.geometry())
            all_components["minecraft:geometry"] = model.identifier
        all_components.update(components)
        self.behaviour[f"blocks/{short}.json"] = json_bytes({
            "format_version": self.format,
            "minecraft:block": {"description": {"identifier": identifier, "menu_category": {"category": category}},
                                "components": all_components}})
        self.name(f"tile.{identifier}.name", names)
        return identifier

    def item(self, short, texture, names, components, category="equipment"):
        identifier = NAMESPACE + ":" + short
        atlas_name = f"{NAMESPACE}_{short}"
        self.resources[f"textures/items/{atlas_name}.png"] = texture.png()
        self.items[atlas_name] = {"textures": f"textures/items/{atlas_name}"}
        key = f"item.{identifier}.name"
        icon = {"textures": {"default": atlas_name}} if self.engine >= [1, 21, 0] else {"texture": atlas_name}
        all_components = {"minecraft:icon": icon, "minecraft:display_name": {"value": key}}
        all_components.update(components)
        self.behaviour[f"items/{short}.json"] = json_bytes({
            "format_version": self.format,
            "minecraft:item": {"description": {"identifier": identifier, "menu_category": {"category": category}},
                               "components": all_components}})
        self.name(key, names)
        return identifier

    def attachable(self, short, item, texture, geometry, controller, scripts):
        """How an item looks when worn, drawn on one of the game's own geometries."""
        path = f"textures/models/armor/{NAMESPACE}_{short}"
        self.resources[path + ".png"] = texture.png()
        self.resources[f"attachables/{short}.json"] = json_bytes({
            "format_version": CLIENT_ENTITY_FORMAT,
            "minecraft:attachable": {"description": {
                "identifier": item, "materials": {"default": "armor", "enchanted": "armor_enchanted"},
                "textures": {"default": path, "enchanted": "textures/misc/enchanted_item_glint"},
                "geometry": {"default": geometry}, "scripts": scripts, "render_controllers": [controller]}}})

    def shaped(self, short, pattern, key, result, count=1):
        self.behaviour[f"recipes/{short}.json"] = json_bytes({
            "format_version": RECIPE_FORMAT,
            "minecraft:recipe_shaped": {
                "description": {"identifier": f"{NAMESPACE}:{short}"}, "tags": ["crafting_table"],
                "pattern": pattern, "key": {k: {"item": v} for k, v in key.items()},
                "result": {"item": result, "count": count}}})

    def shapeless(self, short, ingredients, result, count=1):
        self.behaviour[f"recipes/{short}.json"] = json_bytes({
            "format_version": RECIPE_FORMAT,
            "minecraft:recipe_shapeless": {
                "description": {"identifier": f"{NAMESPACE}:{short}"}, "tags": ["crafting_table"],
                "ingredients": [{"item": item} for item in ingredients],
                "result": {"item": result, "count": count}}})

    def function(self, path, lines):
        self.behaviour[f"functions/{path}.mcfunction"] = ("\n".join(lines) + "\n").encode("utf-8")

    def files(self, pack_names, pack_descriptions):
        """(behaviour files, resource files), each a dict of path to bytes, manifests and icons aside."""
        behaviour, resources = dict(self.behaviour), dict(self.resources)
        if self.terrain:
            resources["textures/terrain_texture.json"] = json_bytes({
                "resource_pack_name": NAMESPACE, "texture_name": "atlas.terrain", "padding": 8,
                "num_mip_levels": 4, "texture_data": self.terrain})
            resources["blocks.json"] = json_bytes({"format_version": [1, 1, 0], **self.block_sounds})
        if self.items:
            resources["textures/item_texture.json"] = json_bytes({
                "resource_pack_name": NAMESPACE, "texture_name": "atlas.items", "texture_data": self.items})
        for files, suffix, names in ((behaviour, "behaviour", []), (resources, "resources", None)):
            files["texts/languages.json"] = json_bytes(list(LOCALES.values()))
            for locale, code in LOCALES.items():
                lines = [("pack.name", pack_names[suffix][locale]), ("pack.description", pack_descriptions[locale])]
                lines += self.names[locale] if names is None else names
                files[f"texts/{code}.lang"] = "".join(f"{k}={v}\n" for k, v in lines).encode("utf-8")
        return behaviour, resources
