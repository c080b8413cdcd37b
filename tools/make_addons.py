"""Makes the sample add-on packs the app ships and their screenshots, with nothing but the standard library.

Writes into assets/ (or the folder given as the first argument):
  addons/NN_Name.mcaddon       one per catalogue entry, and the two sub-mod packs: a zip holding a behaviour pack and
                               a resource pack with what the entry promises (mobs with their spawn eggs, blocks and
                               items with their recipes, functions that build), their names in every locale's
                               language file, a manifest and an icon each; the behaviour pack depends on the
                               resource pack
  images/mods/NN_Name_K.png    the screenshots of each catalogue entry, 456x266, drawn from the packs' own models
                               and textures (content_*.py)

With --large FILE MEGABYTES it writes one sound add-on of about that size (its resource pack carries a stored
texture of random bytes), and with --entries FILE COUNT one of that many tiny entries, for the benchmarks. With
--fixtures DIR it writes instead the small add-ons the unit tests check (tests/fixtures/addons/): sound ones, named
sound_*, each in a shape people make and the game imports, and one for each way a file can be damaged, named after it.

The output is deterministic (name-derived uuids, fixed zip timestamps and attributes, fixed random seeds), so a
second run gives byte-identical files. The scene's catalogue and the text tables name these files; keep them in step.
"""

import io
import json
import os
import random
import sys
import uuid
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_blocks  # noqa: E402
import content_items  # noqa: E402
import content_mobs  # noqa: E402
from bedrock_pack import LOCALES, Pack  # noqa: E402
from canvas import Canvas, shade  # noqa: E402

ICON_SIZE = 64
# Each shipped add-on stays under this, small enough to ship several in an app.
SIZE_LIMIT = 200 * 1024
ZIP_TIME = (2024, 1, 1, 0, 0, 0)
UUID_NAMESPACE = uuid.uuid5(uuid.NAMESPACE_DNS, "addons.modshelf.example")

# Catalogue entries in mod id order: file stem, shown name, one-line description, oldest supported game version,
# theme (its content in CONTENT), screenshot count. The oldest version is the packs' min_engine_version, and every
# file of them is in a format that version reads.
MODS = [
    ("01_Dragons", "Dragons", "Tame and ride three kinds of dragons.", [1, 19, 0], "dragons", 3),
    ("02_Furniture_Plus", "Furniture Plus", "A table, a chair, a lamp and a shelf.", [1, 20, 0],
     "furniture", 3),
    ("03_Sky_Islands", "Sky Islands", "Floating islands built above you.", [1, 20, 0], "islands", 2),
    ("04_Castle_Builder", "Castle Builder", "Towers, walls and gates built by a command.", [1, 20, 0], "castle",
     3),
    ("05_Pets_and_Companions", "Pets and Companions", "Pups to tame that follow and guard you.", [1, 20, 0], "pets", 2),
    ("06_Magic_Wands", "Magic Wands", "Wands that cast fire, frost and light.", [1, 21, 0], "wands", 3),
    ("07_Modern_Cars", "Modern Cars", "Drivable cars in four colours.", [1, 20, 0], "cars", 2),
    ("08_Ocean_Life", "Ocean Life", "Reef fish and whales for the seas.", [1, 19, 0], "ocean", 3),
]

# The sub-mod list: companion packs kept beside the catalogue, addressed by their own index.
SUB_MODS = [
    ("S1_Dragon_Armor", "Dragon Armor", "A chestplate of dragon scales.", [1, 21, 0], "dragon_armour"),
    ("S2_Castle_Banners", "Castle Banners", "Flags for castle walls.", [1, 20, 0], "banners"),
]

EXTENSION = ".mcaddon"


# What each catalogue entry puts in its packs, and its screenshots.
CONTENT = {
    "dragons": content_mobs.dragons,
    "furniture": content_blocks.furniture,
    "islands": content_blocks.sky_islands,
    "castle": content_blocks.castle,
    "pets": content_mobs.pets,
    "wands": content_items.wands,
    "cars": content_mobs.cars,
    "ocean": content_mobs.ocean,
    "dragon_armour": content_items.dragon_armour,
    "banners": content_blocks.banners,
}
# The packs' icons, by theme.
ACCENTS = {"dragons": (150, 50, 60), "furniture": (140, 90, 50), "islands": (80, 170, 70), "castle": (150, 150, 150),
           "pets": (200, 150, 90), "wands": (120, 60, 170), "cars": (200, 30, 30), "ocean": (40, 120, 200),
           "dragon_armour": (170, 48, 40), "banners": (180, 36, 40)}
PACK_KINDS = {
    "behaviour": {"en": "{} Behaviour Pack", "de": "{} – Verhaltenspaket", "ru": "{}: пакет поведения",
                  "es": "{}: paquete de comportamiento", "pt-BR": "{}: pacote de comportamento"},
    "resources": {"en": "{} Resource Pack", "de": "{} – Ressourcenpaket", "ru": "{}: пакет ресурсов",
                  "es": "{}: paquete de recursos", "pt-BR": "{}: pacote de recursos"},
}
# The sub-mods' names and descriptions in the packs' language files; the catalogue's come from the app's own texts.
SUB_MOD_TEXTS = {
    "S1_Dragon_Armor": (
        {"en": "Dragon Armor", "de": "Drachenrüstung", "ru": "Драконья броня", "es": "Armadura de dragón",
         "pt-BR": "Armadura de dragão"},
        {"en": "A chestplate of dragon scales, crafted from iron and a diamond.",
         "de": "Ein Brustpanzer aus Drachenschuppen, aus Eisen und einem Diamanten hergestellt.",
         "ru": "Нагрудник из драконьей чешуи, создаётся из железа и алмаза.",
         "es": "Un peto de escamas de dragón, fabricado con hierro y un diamante.",
         "pt-BR": "Um peitoral de escamas de dragão, feito de ferro e um diamante."}),
    "S2_Castle_Banners": (
        {"en": "Castle Banners", "de": "Burgbanner", "ru": "Знамёна замка", "es": "Estandartes de castillo",
         "pt-BR": "Estandartes de castelo"},
        {"en": "Red and blue flags for castle walls, crafted from sticks, paper and dye.",
         "de": "Rote und blaue Fahnen für Burgmauern, aus Stöcken, Papier und Farbstoff.",
         "ru": "Красные и синие флаги для стен замка из палок, бумаги и красителя.",
         "es": "Banderas rojas y azules para murallas, con palos, papel y tinte.",
         "pt-BR": "Bandeiras vermelhas e azuis para muralhas, com gravetos, papel e corante."}),
}
LOCALIZATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "localization")


def catalogue_texts(mod_id):
    """The entry's title and description in every locale, as the app shows them."""
    titles, descriptions = {}, {}
    for locale in LOCALES:
        with open(os.path.join(LOCALIZATION, locale, "Translations.json"), encoding="utf-8") as f:
            table = json.load(f)
        titles[locale] = table[f"mod_title_{mod_id + 1}"]
        descriptions[locale] = table[f"mod_descr_{mod_id + 1}"]
    return titles, descriptions


def seed_of(text):
    return sum((i + 1) * ord(c) for i, c in enumerate(text))


def icon_png(theme, kind):
    """A 64x64 block face in the theme's colour: the resource pack's lighter than the behaviour pack's."""
    rng = random.Random(seed_of(theme + kind))
    canvas = Canvas(ICON_SIZE, ICON_SIZE, (30, 30, 30))
    face = shade(ACCENTS[theme], 1.25 if kind == "resources" else 0.9)
    cell = 8
    for y in range(4, 60, cell):
        for x in range(4, 60, cell):
            canvas.rect(x, y, cell, cell, shade(face, rng.uniform(0.8, 1.15)))
    canvas.rect(4, 4, 56, 14, shade(face, 1.3))
    return canvas.png()


def pack_uuid(stem, part):
    return str(uuid.uuid5(UUID_NAMESPACE, stem + "/" + part))


def manifest(stem, name, description, engine, kind, dependency=None):
    part = "behaviour" if kind == "data" else "resources"
    data = {
        "format_version": 2,
        "header": {
            # The game shows a header name or description that is a key of the pack's texts/*.lang in the
            # player's language; any other text it shows as it stands.
            "name": name,
            "description": description,
            "uuid": pack_uuid(stem, part + "/header"),
            "version": [1, 0, 0],
            "min_engine_version": engine,
        },
        "modules": [
            {
                "type": kind,
                "uuid": pack_uuid(stem, part + "/module"),
                "version": [1, 0, 0],
            }
        ],
    }
    if dependency:
        data["dependencies"] = [{"uuid": dependency, "version": [1, 0, 0]}]
    return (json.dumps(data, indent=2) + "\n").encode("utf-8")


def write_addon(path, stem, engine, theme, titles, descriptions):
    """The add-on's two packs with the theme's content; returns the theme's screenshots, not yet drawn."""
    folder = stem.split("_", 1)[1]
    pack = Pack(engine)
    shots = CONTENT[theme](pack)
    names = {kind: {locale: PACK_KINDS[kind][locale].format(titles[locale]) for locale in LOCALES}
             for kind in PACK_KINDS}
    behaviour, resources = pack.files(names, descriptions)
    resources_uuid = pack_uuid(stem, "resources/header")
    entries = [
        (folder + "_BP/manifest.json", manifest(stem, "pack.name", "pack.description", engine, "data",
                                                resources_uuid)),
        (folder + "_BP/pack_icon.png", icon_png(theme, "data")),
        (folder + "_RP/manifest.json", manifest(stem, "pack.name", "pack.description", engine, "resources")),
        (folder + "_RP/pack_icon.png", icon_png(theme, "resources")),
    ]
    entries += sorted((folder + "_BP/" + name, data) for name, data in behaviour.items())
    entries += sorted((folder + "_RP/" + name, data) for name, data in resources.items())
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for entry_name, data in entries:
            info = zipfile.ZipInfo(entry_name, date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o644 << 16
            archive.writestr(info, data, compresslevel=9)
    with open(path, "wb") as out:
        out.write(buffer.getvalue())
    return shots


def check_addon(path):
    """What the app relies on: two packs, each with a manifest of format 2, the behaviour pack needing the other."""
    with zipfile.ZipFile(path) as archive:
        manifests = [json.loads(archive.read(n)) for n in archive.namelist() if n.endswith("/manifest.json")]
    assert len(manifests) == 2, path
    by_type = {m["modules"][0]["type"]: m for m in manifests}
    assert set(by_type) == {"data", "resources"}, path
    assert by_type["data"]["dependencies"][0]["uuid"] == by_type["resources"]["header"]["uuid"], path
    assert all(m["format_version"] == 2 for m in manifests), path
    assert os.path.getsize(path) < SIZE_LIMIT, path


# External attributes of an entry, with the host that gives them their meaning: a Unix file of mode 644 (with no
# file type, as the fixtures have always had), a Unix symbolic link, and a DOS file marked for archiving, as Windows'
# own zipper writes it.
UNIX_FILE = (3, 0o644 << 16)
UNIX_LINK = (3, 0o120777 << 16)
WINDOWS_FILE = (0, 0x20)


def zip_bytes(entries, stored=(), links=(), windows=False):
    """A zip of (name, bytes) entries, deflated but for the names in `stored`; those in `links` are symbolic links
    whose bytes are the target, and `windows` makes every entry a Windows one."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for entry_name, data in entries:
            info = zipfile.ZipInfo(entry_name, date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_STORED if entry_name in stored else zipfile.ZIP_DEFLATED
            info.create_system, info.external_attr = (
                WINDOWS_FILE if windows else UNIX_LINK if entry_name in links else UNIX_FILE)
            archive.writestr(info, data)
    return buffer.getvalue()


def fixture_packs(edit_behaviour=None, edit_resources=None):
    """The two packs of a sound add-on as (folder, manifest dict); the edits change a manifest in place."""
    stem = "F0_Fixture"
    packs = []
    for kind, folder in (("data", "Fixture_BP"), ("resources", "Fixture_RP")):
        dependency = pack_uuid(stem, "resources/header") if kind == "data" else None
        name = "Fixture Behaviour Pack" if kind == "data" else "Fixture Resource Pack"
        data = json.loads(manifest(stem, name, "A fixture.", [1, 19, 0], kind, dependency))
        edit = edit_behaviour if kind == "data" else edit_resources
        if edit:
            edit(data)
        packs.append((folder, data))
    return packs


def manifest_text(data):
    return (json.dumps(data, indent=2) + "\n").encode()


def folder_addon(packs, extra=(), separator="/", **options):
    entries = [(folder + separator + "manifest.json", manifest_text(data)) for folder, data in packs]
    return zip_bytes(entries + list(extra), **options)


def claiming_size(archive, size):
    """The one-entry archive with its entry's uncompressed size changed to `size` in both of its headers, so that
    they still agree with each other but not with the data."""
    data = bytearray(archive)
    data[22:26] = size.to_bytes(4, "little")
    central = data.rindex(b"PK\x01\x02")
    data[central + 24:central + 28] = size.to_bytes(4, "little")
    return bytes(data)


def hand_written(data):
    """A manifest as people write them and the game still reads: a byte order mark, a comment, a raw newline in a
    string and trailing commas."""
    text = json.dumps(data, indent=2).replace('"A fixture."', '"A fixture,\nin two lines."')
    text = text.replace('"header": {', '"header": { // who we are', 1)
    text = text.replace("\n  }", ",\n  }").replace("\n    }", ",\n    }").replace("\n  ]", ",\n  ]")
    return b"\xef\xbb\xbf" + text.encode() + b"\n"


def write_fixtures(folder):
    def drop(key, part=None):
        def edit(data):
            (data[part] if part else data).pop(key)
        return edit

    def put(key, value, part=None):
        def edit(data):
            (data[part] if part else data)[key] = value
        return edit

    def depend(*dependencies):
        def edit(data):
            data["dependencies"] = data.get("dependencies", []) + list(dependencies)
        return edit

    def format_3(data):
        data["format_version"] = 3
        data["header"]["version"] = "1.0.0"
        for part in data["modules"] + data.get("dependencies", []):
            part["version"] = "1.0.0"

    def nested_addon(packs, padding=0, extra=()):
        # With `padding`, each pack archive also stores that many zero bytes as a texture: megabytes of pack that
        # the add-on's deflate shrinks to kilobytes of file.
        texture = "textures/blank.png"
        return zip_bytes([(name + ".mcpack",
                           zip_bytes([("manifest.json", (json.dumps(data) + "\n").encode())] +
                                     ([(texture, bytes(padding))] if padding else []), stored=(texture,)))
                          for name, data in packs] + list(extra))

    def texts_packs():
        def keys(data):
            data["header"].update(name="pack.name", description="pack.description")
        return fixture_packs(keys, keys)

    def nested_with_texts(packs, texts):
        return zip_bytes([(name + ".mcpack", zip_bytes([("manifest.json", manifest_text(data))] +
                                                       [("texts/%s.lang" % language, text)
                                                        for language, text in texts.get(name, {}).items()]))
                          for name, data in packs])

    sound = folder_addon(fixture_packs())
    nested = nested_addon(fixture_packs())
    short_version = put("version", [1, 0], "header")
    behaviour, resources = fixture_packs()
    cases = {
        # Sound, with the warnings and missing dependencies the tests expect of each.
        "sound_folders.mcaddon": sound,
        "sound_nested.mcaddon": nested,
        "sound_nested_large.mcaddon": nested_addon(fixture_packs(), 16 << 20),
        "sound_format_3.mcaddon": folder_addon(fixture_packs(format_3, format_3)),
        "sound_prerelease_version.mcaddon":
            folder_addon(fixture_packs(edit_resources=put("version", "2.1.0-beta", "header"))),
        "sound_missing_dependency.mcaddon": folder_addon([behaviour]),
        "sound_missing_module.mcaddon": folder_addon(fixture_packs(
            edit_behaviour=depend({"module_name": "@example/helpers", "version": "1.0.0"}))),
        "sound_game_module.mcaddon": folder_addon(fixture_packs(edit_behaviour=depend(
            {"uuid": "b26a4d4c-afdf-4690-88f8-931846312678", "version": [0, 1, 0]},
            {"module_name": "@minecraft/server-ui", "version": "1.1.0"}))),
        # The resource pack named in upper case, as some manifests do, and the behaviour pack itself.
        "sound_odd_dependencies.mcaddon": folder_addon(fixture_packs(edit_behaviour=depend(
            {"uuid": pack_uuid("F0_Fixture", "resources/header").upper(), "version": [1, 0, 0]},
            {"uuid": pack_uuid("F0_Fixture", "behaviour/header"), "version": [1, 0, 0]}))),
        "sound_windows_names.mcaddon": folder_addon(fixture_packs(), separator="\\", windows=True),
        "sound_hand_written_manifest.mcaddon": zip_bytes([("Fixture_BP/manifest.json", hand_written(behaviour[1])),
                                                          ("Fixture_RP/manifest.json", manifest_text(resources[1]))]),
        "sound_macosx_folder.mcaddon":
            folder_addon(fixture_packs(), [("__MACOSX/Fixture_BP/._manifest.json", b"\x00\x05\x16\x07")]),
        "sound_nested_not_a_zip.mcaddon": folder_addon(fixture_packs(), [("Extra.mcpack", b"not a zip\n")]),
        "sound_nested_two_deep.mcaddon":
            folder_addon(fixture_packs(), [("Extra.mcpack", zip_bytes([("Inner.mcpack", nested)]))]),
        "sound_no_format_version.mcaddon": folder_addon(fixture_packs(edit_behaviour=drop("format_version"))),
        "sound_negative_version.mcaddon":
            folder_addon(fixture_packs(edit_resources=put("version", [1, -1, 0], "header"))),
        "sound_no_modules.mcaddon": folder_addon(fixture_packs(edit_resources=drop("modules"))),
        "sound_nested_bad_version.mcaddon": nested_addon(fixture_packs(edit_resources=short_version)),
        "sound_nested_large_bad_version.mcaddon":
            nested_addon(fixture_packs(edit_resources=short_version), 16 << 20),
        # Names and descriptions given as keys of the packs' language files, in the ways those are written, and
        # what the check warns of when it reads them: a key without a text, a file too large, one not UTF-8.
        "sound_nested_texts.mcaddon": nested_with_texts(texts_packs(), {
            "Fixture_BP": {
                "en_US": b"\xef\xbb\xbf## The fixture's texts\r\npack.name=Fixture Behaviour Pack\t## in the list\r\n"
                         b"pack.description=A fixture #1.\r\n",
                "de_DE": b"pack.name=Fixture-Verhaltenspaket\npack.description=Eine Vorlage.",
            },
            "Fixture_RP": {"en_US": b"pack.name=Fixture Resource Pack\n", "pt_BR": b"pack.description=Um modelo.\n"},
        }),
        "sound_folder_texts.mcaddon": folder_addon(texts_packs(), [
            ("Fixture_BP/texts/en_US.lang", b"pack.name=Fixture Behaviour Pack\npack.description=A fixture.\n"),
            ("Fixture_BP/texts/es_ES.lang", b"pack.name=Paquete \xff\n"),
            ("Fixture_BP/texts/ru_RU.lang", b"pack.name=" + b"x" * (1 << 20) + b"\n"),
        ]),
        # Damaged, each named after what makes it so.
        "not_a_zip.mcaddon": b"This is not an archive at all.\n",
        "truncated.mcaddon": sound[: len(sound) // 2],
        "no_pack.mcaddon": zip_bytes([("readme.txt", b"no pack here\n")]),
        "pack_without_manifest.mcaddon": zip_bytes([("Fixture_BP/pack_icon.png", b"\x89PNG")]),
        "manifest_not_json.mcaddon": zip_bytes([("Fixture_BP/manifest.json", b"{ format_version: 2,")]),
        "bad_uuid.mcaddon": folder_addon(fixture_packs(edit_behaviour=put("uuid", "not-a-uuid", "header"))),
        "nested_bad_uuid.mcaddon": nested_addon(fixture_packs(edit_resources=put("uuid", "", "header"))),
        "parent_entry.mcaddon": folder_addon(fixture_packs(), [("../escape.txt", b"out\n")]),
        "absolute_entry.mcaddon": folder_addon(fixture_packs(), [("/tmp/escape.txt", b"out\n")]),
        "windows_parent_entry.mcaddon":
            folder_addon(fixture_packs(), [("Fixture_BP\\..\\..\\escape.txt", b"out\n")], "\\", windows=True),
        "drive_entry.mcaddon":
            folder_addon(fixture_packs(), [("C:\\escape.txt", b"out\n")], "\\", windows=True),
        "symlink_entry.mcaddon": folder_addon(fixture_packs(), [("Fixture_BP/textures", b"/etc")],
                                              links=("Fixture_BP/textures",)),
        "nested_not_a_zip.mcaddon": zip_bytes([("Fixture_BP.mcpack", b"not a zip\n")]),
        "nested_false_size.mcaddon": claiming_size(zip_bytes([("Fixture_BP.mcpack", nested)]), 200 << 20),
    }
    os.makedirs(folder, exist_ok=True)
    for name, data in cases.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    print("wrote %d fixtures under %s" % (len(cases), os.path.normpath(folder)))


def write_large(path, megabytes):
    texture = random.Random(42).randbytes(megabytes << 20)
    packs = fixture_packs()
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for folder, data in packs:
            archive.writestr(zipfile.ZipInfo(folder + "/manifest.json", date_time=ZIP_TIME),
                             json.dumps(data, indent=2) + "\n")
        info = zipfile.ZipInfo("Fixture_RP/textures/blocks/large.png", date_time=ZIP_TIME)
        archive.writestr(info, texture, compress_type=zipfile.ZIP_STORED)
    with open(path, "wb") as out:
        out.write(buffer.getvalue())


def write_many(path, count):
    """A sound add-on of `count` entries, tiny textures beside the two manifests, as many as the game's own packs."""
    packs = fixture_packs()
    textures = [("Fixture_RP/textures/blocks/b%05d.png" % i, b"\x89PNG\r\n\x1a\n")
                for i in range(count - len(packs))]
    with open(path, "wb") as out:
        out.write(folder_addon(packs, textures, stored={name for name, _ in textures}))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--large":
        write_large(sys.argv[2], int(sys.argv[3]))
        return
    if len(sys.argv) == 4 and sys.argv[1] == "--entries":
        write_many(sys.argv[2], int(sys.argv[3]))
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--fixtures":
        write_fixtures(sys.argv[2])
        return
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    addons = os.path.join(assets, "addons")
    shots_folder = os.path.join(assets, "images", "mods")
    os.makedirs(addons, exist_ok=True)
    os.makedirs(shots_folder, exist_ok=True)

    for mod_id, (stem, _name, _description, engine, theme, count) in enumerate(MODS):
        path = os.path.join(addons, stem + EXTENSION)
        shots = write_addon(path, stem, engine, theme, *catalogue_texts(mod_id))
        check_addon(path)
        assert len(shots) == count, stem
        for k, draw in enumerate(shots):
            draw().save(os.path.join(shots_folder, "%s_%d.png" % (stem, k + 1)))
    for stem, _name, _description, engine, theme in SUB_MODS:
        path = os.path.join(addons, stem + EXTENSION)
        write_addon(path, stem, engine, theme, *SUB_MOD_TEXTS[stem])
        check_addon(path)
    print("wrote %d add-ons and %d screenshots under %s" %
          (len(MODS) + len(SUB_MODS), sum(m[5] for m in MODS), os.path.normpath(assets)))


if __name__ == "__main__":
    main()
