"""Makes the sample add-on packs the app ships and their screenshots, with nothing but the standard library.

Writes into assets/ (or the folder given as the first argument):
  addons/NN_Name.mcaddon       one per catalogue entry, and the two sub-mod packs: a zip holding a behaviour pack and
                               a resource pack, each with its manifest.json and pack_icon.png; the behaviour pack
                               depends on the resource pack
  images/mods/NN_Name_K.png    the screenshots of each catalogue entry, 456x266

With --large FILE MEGABYTES it writes one sound add-on of about that size (its resource pack carries a stored
texture of random bytes), and with --entries FILE COUNT one of that many tiny entries, for the benchmarks. With
--fixtures DIR it writes instead the small add-ons the unit tests check (tests/fixtures/addons/): sound ones, named
sound_*, each in a shape people make and the game imports, and one for each way a file can be damaged, named after it.

The output is deterministic (name-derived uuids, fixed zip timestamps and attributes, fixed random seeds), so a
second run gives byte-identical files. The scene's catalogue and the text tables name these files; keep them in step.
"""

import io
import json
import math
import os
import random
import sys
import tempfile
import uuid
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import write_png  # noqa: E402

SHOT_WIDTH = 456
SHOT_HEIGHT = 266
ICON_SIZE = 64
ZIP_TIME = (2024, 1, 1, 0, 0, 0)
UUID_NAMESPACE = uuid.uuid5(uuid.NAMESPACE_DNS, "addons.modshelf.example")

# Catalogue entries in mod id order: file stem, shown name, one-line description, oldest supported game version,
# theme (the drawing below), screenshot count.
MODS = [
    ("01_Dragons", "Dragons", "Tame and ride three kinds of dragons.", [1, 19, 0], "dragons", 3),
    ("02_Furniture_Plus", "Furniture Plus", "Tables, chairs, lamps and shelves for every room.", [1, 20, 0],
     "furniture", 3),
    ("03_Sky_Islands", "Sky Islands", "Floating islands high above the clouds.", [1, 19, 0], "islands", 2),
    ("04_Castle_Builder", "Castle Builder", "Walls, towers and gates that build themselves.", [1, 20, 0], "castle",
     3),
    ("05_Pets_and_Companions", "Pets and Companions", "Loyal pets that follow and help you.", [1, 20, 0], "pets", 2),
    ("06_Magic_Wands", "Magic Wands", "Wands that cast fire, frost and light.", [1, 21, 0], "wands", 3),
    ("07_Modern_Cars", "Modern Cars", "Drivable cars with working lights.", [1, 20, 0], "cars", 2),
    ("08_Ocean_Life", "Ocean Life", "Fish, corals and whales for the seas.", [1, 19, 0], "ocean", 3),
]

# The sub-mod list: companion packs kept beside the catalogue, addressed by their own index.
SUB_MODS = [
    ("S1_Dragon_Armor", "Dragon Armor", "Armour for tamed dragons.", [1, 19, 0], "dragons"),
    ("S2_Castle_Banners", "Castle Banners", "Banners and flags for castle walls.", [1, 20, 0], "castle"),
]

EXTENSION = ".mcaddon"


class Canvas:
    """An RGBA picture in memory; shapes are clipped to it and drawn opaque."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes((*colour, 255)) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.pixels[i:i + 4] = bytes((*colour, 255))

    def rect(self, x, y, w, h, colour):
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(self.width, int(x + w)), min(self.height, int(y + h))
        if x0 >= x1:
            return
        row = bytes((*colour, 255)) * (x1 - x0)
        for yy in range(y0, y1):
            i = (yy * self.width + x0) * 4
            self.pixels[i:i + len(row)] = row

    def vertical_gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.height if y1 is None else y1
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            self.rect(0, y, self.width, 1, mix(top, bottom, t))

    def ellipse(self, cx, cy, rx, ry, colour, lower_half_only=False):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            if lower_half_only and y < cy:
                continue
            dy = (y - cy) / ry
            if abs(dy) > 1:
                continue
            half = rx * math.sqrt(1 - dy * dy)
            self.rect(cx - half, y, 2 * half + 1, 1, colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def ring(self, cx, cy, r, width, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                d = math.hypot(x - cx, y - cy)
                if r - width <= d <= r:
                    self.put(x, y, colour)

    def triangle(self, a, b, c, colour):
        xs, ys = (a[0], b[0], c[0]), (a[1], b[1], c[1])

        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, thickness, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.rect(x0 + (x1 - x0) * t - thickness / 2, y0 + (y1 - y0) * t - thickness / 2, thickness, thickness,
                      colour)

    def save(self, path):
        w, pixels = self.width, self.pixels

        def pixel(x, y):
            i = (y * w + x) * 4
            return pixels[i:i + 4]

        write_png(path, self.width, self.height, pixel)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def terrain(canvas, rng, base, grass, dirt, block=19):
    """Blocky hills from a sum of sines, with mottled dirt; `base` is the mean height of the ground's top."""
    phase1, phase2 = rng.uniform(0, 6.28), rng.uniform(0, 6.28)
    for column in range(canvas.width // block + 1):
        height = base + 22 * math.sin(column * 0.45 + phase1) + 12 * math.sin(column * 1.3 + phase2)
        top = int(height // block * block)
        x = column * block
        canvas.rect(x, top, block, block, grass)
        for y in range(top + block, canvas.height, block):
            canvas.rect(x, y, block, block, shade(dirt, rng.uniform(0.85, 1.1)))


def draw_dragons(canvas, rng, variant):
    canvas.vertical_gradient((255, 170, 110), (120, 60, 140))
    terrain(canvas, rng, 200, (70, 120, 60), (110, 80, 60))
    body = [(120, 50, 60), (40, 120, 70), (60, 70, 150)][variant % 3]
    cx, cy = 150 + 60 * variant, 90 + 10 * variant
    canvas.triangle((cx, cy), (cx - 90, cy - 60), (cx - 20, cy + 10), shade(body, 0.7))
    canvas.triangle((cx + 20, cy), (cx + 110, cy - 70), (cx + 40, cy + 10), shade(body, 0.7))
    for i in range(7):
        canvas.circle(cx - 60 + i * 20, cy + 6 * math.sin(i * 0.9), 16 - i, body)
    canvas.circle(cx + 85, cy - 12, 14, body)
    canvas.circle(cx + 90, cy - 16, 3, (255, 220, 60))


def draw_furniture(canvas, rng, variant):
    wall = [(220, 200, 170), (180, 200, 220), (200, 220, 180)][variant % 3]
    canvas.rect(0, 0, canvas.width, canvas.height, wall)
    for x in range(0, canvas.width, 38):
        canvas.rect(x, 0, 2, 190, shade(wall, 0.9))
    for y in range(190, canvas.height, 19):
        canvas.rect(0, y, canvas.width, 19, shade((150, 100, 60), rng.uniform(0.85, 1.05)))
    wood = (120, 75, 40)
    canvas.rect(120, 130, 160, 14, wood)
    canvas.rect(130, 144, 12, 50, wood)
    canvas.rect(258, 144, 12, 50, wood)
    canvas.rect(300, 110, 12, 84, shade(wood, 0.8))
    canvas.rect(300, 150, 50, 10, shade(wood, 0.8))
    canvas.rect(340, 160, 10, 34, shade(wood, 0.8))
    canvas.rect(40 + 20 * variant, 60, 50, 100, (90, 60, 40))
    for shelf in range(3):
        canvas.rect(44 + 20 * variant, 90 + 30 * shelf, 42, 4, (200, 170, 120))
    canvas.rect(195, 100, 6, 30, (60, 60, 60))
    canvas.circle(198, 92, 14, (255, 230, 120))


def draw_islands(canvas, rng, variant):
    canvas.vertical_gradient((90, 160, 240), (200, 230, 255))
    for _ in range(6):
        x, y = rng.uniform(0, canvas.width), rng.uniform(150, 260)
        for k in range(4):
            canvas.circle(x + k * 18, y + (k % 2) * 6, 16, (250, 250, 255))
    for i in range(3):
        cx, cy = 90 + i * 140 + 20 * variant, 80 + 40 * ((i + variant) % 2)
        rx = 50 - 8 * i
        canvas.ellipse(cx, cy, rx, 40, (120, 90, 60), lower_half_only=True)
        canvas.rect(cx - rx, cy - 8, 2 * rx, 10, (80, 170, 70))
        canvas.rect(cx - 4, cy - 40, 8, 32, (100, 70, 40))
        canvas.circle(cx, cy - 46, 16, (50, 130, 50))


def draw_castle(canvas, rng, variant):
    canvas.vertical_gradient((130, 180, 230), (230, 240, 250))
    terrain(canvas, rng, 225, (80, 140, 60), (100, 80, 60))
    stone = [(150, 150, 150), (170, 160, 140), (130, 130, 150)][variant % 3]
    canvas.rect(80, 110, 300, 120, stone)
    for x in range(80, 380, 30):
        canvas.rect(x, 96, 16, 14, stone)
    for tx in (60, 360):
        canvas.rect(tx, 60, 40, 170, shade(stone, 0.85))
        canvas.triangle((tx - 6, 60), (tx + 46, 60), (tx + 20, 20), (150, 40, 40))
    canvas.rect(205, 170, 50, 60, (50, 35, 25))
    canvas.circle(230, 170, 25, (50, 35, 25))
    for row in range(116, 230, 16):
        offset = 0 if (row // 16) % 2 else 12
        for x in range(80 + offset, 380, 24):
            canvas.rect(x, row, 2, 16, shade(stone, 0.75))


def draw_pets(canvas, rng, variant):
    canvas.vertical_gradient((160, 210, 250), (220, 240, 255))
    terrain(canvas, rng, 215, (90, 160, 70), (120, 90, 60))
    colours = [(200, 150, 90), (80, 80, 80), (240, 240, 230), (170, 110, 60)]
    for i in range(3):
        colour = colours[(i + variant) % len(colours)]
        x, y = 70 + i * 130, 150 + 10 * i
        canvas.rect(x, y, 70, 34, colour)
        canvas.rect(x + 60, y - 22, 30, 28, colour)
        canvas.rect(x + 62, y - 30, 8, 10, shade(colour, 0.8))
        canvas.rect(x + 80, y - 30, 8, 10, shade(colour, 0.8))
        canvas.rect(x + 80, y - 14, 4, 4, (20, 20, 20))
        for leg in (4, 20, 44, 58):
            canvas.rect(x + leg, y + 34, 8, 14, shade(colour, 0.85))
        canvas.line(x, y + 4, x - 16, y - 12, 5, colour)


def draw_wands(canvas, rng, variant):
    canvas.vertical_gradient((10, 10, 40), (50, 20, 80))
    for _ in range(60):
        canvas.rect(rng.randrange(canvas.width), rng.randrange(180), 2, 2, (255, 255, 220))
    terrain(canvas, rng, 230, (40, 70, 50), (60, 50, 50))
    glow = [(255, 120, 40), (120, 200, 255), (255, 250, 170)][variant % 3]
    canvas.line(130, 220, 260, 110, 8, (110, 70, 40))
    for r, f in ((40, 0.35), (28, 0.6), (16, 1.0)):
        canvas.circle(268, 102, r, shade(glow, f))
    for _ in range(14):
        a, d = rng.uniform(0, 6.28), rng.uniform(50, 110)
        canvas.circle(268 + d * math.cos(a), 102 + d * math.sin(a), rng.uniform(2, 5), glow)


def draw_cars(canvas, rng, variant):
    canvas.vertical_gradient((120, 170, 220), (210, 225, 240))
    for x in range(0, canvas.width, 60):
        h = rng.randrange(60, 140)
        canvas.rect(x, 180 - h, 50, h, shade((120, 120, 135), rng.uniform(0.8, 1.1)))
    canvas.rect(0, 180, canvas.width, 86, (60, 60, 65))
    for x in range(0, canvas.width, 60):
        canvas.rect(x + 10, 220, 30, 5, (240, 220, 80))
    colours = [(200, 30, 30), (30, 90, 200), (240, 240, 240), (30, 160, 90)]
    for i in range(2):
        colour = colours[(2 * variant + i) % len(colours)]
        x, y = 60 + i * 200 + 30 * variant, 190 + 30 * i
        canvas.rect(x, y, 140, 30, colour)
        canvas.rect(x + 30, y - 22, 80, 22, colour)
        canvas.rect(x + 38, y - 17, 30, 15, (170, 210, 240))
        canvas.rect(x + 74, y - 17, 30, 15, (170, 210, 240))
        canvas.circle(x + 30, y + 30, 13, (20, 20, 20))
        canvas.circle(x + 110, y + 30, 13, (20, 20, 20))
        canvas.rect(x + 134, y + 6, 6, 8, (255, 250, 180))


def draw_ocean(canvas, rng, variant):
    canvas.vertical_gradient((40, 150, 200), (10, 40, 100))
    canvas.rect(0, 236, canvas.width, 30, (210, 190, 130))
    for i in range(8):
        x = 30 + i * 56
        for y in range(150 + (i * 13) % 40, 236):
            canvas.rect(x + 5 * math.sin(y * 0.12 + i), y, 6, 1, (40, 140, 70))
    colours = [(255, 140, 40), (250, 220, 60), (230, 90, 150), (120, 220, 220)]
    for i in range(5):
        colour = colours[(i + variant) % len(colours)]
        x, y = rng.uniform(40, 400), rng.uniform(40, 200)
        canvas.ellipse(x, y, 22, 12, colour)
        canvas.triangle((x - 18, y), (x - 38, y - 12), (x - 38, y + 12), colour)
        canvas.circle(x + 12, y - 3, 2, (20, 20, 20))
    if variant == 2:
        canvas.ellipse(300, 70, 110, 34, (60, 80, 120))
        canvas.triangle((190, 70), (150, 40), (160, 100), (60, 80, 120))
    for _ in range(10):
        canvas.ring(rng.uniform(0, 456), rng.uniform(0, 220), rng.uniform(3, 7), 1.5, (200, 230, 255))


THEMES = {
    "dragons": (draw_dragons, (150, 50, 60)),
    "furniture": (draw_furniture, (140, 90, 50)),
    "islands": (draw_islands, (80, 170, 70)),
    "castle": (draw_castle, (150, 150, 150)),
    "pets": (draw_pets, (200, 150, 90)),
    "wands": (draw_wands, (120, 60, 170)),
    "cars": (draw_cars, (200, 30, 30)),
    "ocean": (draw_ocean, (40, 120, 200)),
}


def seed_of(text):
    return sum((i + 1) * ord(c) for i, c in enumerate(text))


def icon_png(theme, kind):
    """A 64x64 block face in the theme's colour: the resource pack's lighter than the behaviour pack's."""
    accent = THEMES[theme][1]
    rng = random.Random(seed_of(theme + kind))
    canvas = Canvas(ICON_SIZE, ICON_SIZE, (30, 30, 30))
    face = shade(accent, 1.25 if kind == "resources" else 0.9)
    cell = 8
    for y in range(4, 60, cell):
        for x in range(4, 60, cell):
            canvas.rect(x, y, cell, cell, shade(face, rng.uniform(0.8, 1.15)))
    canvas.rect(4, 4, 56, 14, shade(face, 1.3))
    # write_png writes files only; go through a temporary one.
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "icon.png")
        canvas.save(path)
        with open(path, "rb") as f:
            return f.read()


def pack_uuid(stem, part):
    return str(uuid.uuid5(UUID_NAMESPACE, stem + "/" + part))


def manifest(stem, name, description, engine, kind, dependency=None):
    part = "behaviour" if kind == "data" else "resources"
    data = {
        "format_version": 2,
        "header": {
            "name": name + (" Behaviour Pack" if kind == "data" else " Resource Pack"),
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


def write_addon(path, stem, name, description, engine, theme):
    folder = stem.split("_", 1)[1]
    resources_uuid = pack_uuid(stem, "resources/header")
    entries = [
        (folder + "_BP/manifest.json", manifest(stem, name, description, engine, "data", resources_uuid)),
        (folder + "_BP/pack_icon.png", icon_png(theme, "data")),
        (folder + "_RP/manifest.json", manifest(stem, name, description, engine, "resources")),
        (folder + "_RP/pack_icon.png", icon_png(theme, "resources")),
    ]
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


def check_addon(path):
    """What the app relies on: two packs, each with a manifest of format 2, the behaviour pack needing the other."""
    with zipfile.ZipFile(path) as archive:
        manifests = [json.loads(archive.read(n)) for n in archive.namelist() if n.endswith("/manifest.json")]
    assert len(manifests) == 2, path
    by_type = {m["modules"][0]["type"]: m for m in manifests}
    assert set(by_type) == {"data", "resources"}, path
    assert by_type["data"]["dependencies"][0]["uuid"] == by_type["resources"]["header"]["uuid"], path
    assert all(m["format_version"] == 2 for m in manifests), path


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
        data = json.loads(manifest(stem, "Fixture", "A fixture.", [1, 19, 0], kind, dependency))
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
    shots = os.path.join(assets, "images", "mods")
    os.makedirs(addons, exist_ok=True)
    os.makedirs(shots, exist_ok=True)

    for stem, name, description, engine, theme, count in MODS:
        path = os.path.join(addons, stem + EXTENSION)
        write_addon(path, stem, name, description, engine, theme)
        check_addon(path)
        draw = THEMES[theme][0]
        for k in range(count):
            canvas = Canvas(SHOT_WIDTH, SHOT_HEIGHT)
            draw(canvas, random.Random(seed_of(stem) * 10 + k), k)
            canvas.save(os.path.join(shots, "%s_%d.png" % (stem, k + 1)))
    for stem, name, description, engine, theme in SUB_MODS:
        path = os.path.join(addons, stem + EXTENSION)
        write_addon(path, stem, name, description, engine, theme)
        check_addon(path)
    print("wrote %d add-ons and %d screenshots under %s" %
          (len(MODS) + len(SUB_MODS), sum(m[5] for m in MODS), os.path.normpath(assets)))


if __name__ == "__main__":
    main()
