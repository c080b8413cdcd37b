"""An entity model made of boxes, in the game's geometry format: its cubes laid out on a texture as the game's box UV
expects them, the texture painted per cube from a palette, and the same cubes drawn by box_render for screenshots.
"""

import random

from canvas import Canvas, shade

TEXTURE_WIDTH = 64


class Cube:
    """A box of `size` at `origin` (in model units), painted in the palette's `paint`; `marks` are (face, s0, t0,
    s1, t1, paint) rectangles over a face, eyes and lights."""

    def __init__(self, origin, size, paint, marks=()):
        self.origin, self.size, self.paint, self.marks = origin, size, paint, marks
        self.uv = None

    def regions(self):
        """Each face's texture rectangle (u, v, width, height) under box UV."""
        (u, v), (w, h, d) = self.uv, self.size
        return {"up": (u + d, v, w, d), "down": (u + d + w, v, w, d), "east": (u, v + d, d, h),
                "north": (u + d, v + d, w, h), "west": (u + d + w, v + d, d, h), "south": (u + 2 * d + w, v + d, w, h)}


class Bone:
    def __init__(self, name, pivot, cubes, parent=None):
        self.name, self.pivot, self.cubes, self.parent = name, pivot, cubes, parent


class Model:
    def __init__(self, identifier, bones, bounds=(2, 2)):
        self.identifier, self.bones, self.bounds = identifier, bones, bounds
        x = y = row = 0
        for cube in self.cubes():
            w, h, d = cube.size
            span, tall = 2 * (w + d), h + d
            if x + span > TEXTURE_WIDTH:
                x, y, row = 0, y + row, 0
            cube.uv = (x, y)
            x, row = x + span, max(row, tall)
        used = y + row
        self.texture_height = 16
        while self.texture_height < used:
            self.texture_height *= 2

    def cubes(self):
        return [cube for bone in self.bones for cube in bone.cubes]

    def geometry(self):
        bones = []
        for bone in self.bones:
            entry = {"name": bone.name, "pivot": list(bone.pivot)}
            if bone.parent:
                entry["parent"] = bone.parent
            entry["cubes"] = [{"origin": list(c.origin), "size": list(c.size), "uv": list(c.uv)} for c in bone.cubes]
            bones.append(entry)
        width, height = self.bounds
        return {"format_version": "1.12.0", "minecraft:geometry": [{
            "description": {"identifier": self.identifier, "texture_width": TEXTURE_WIDTH,
                            "texture_height": self.texture_height, "visible_bounds_width": width,
                            "visible_bounds_height": height, "visible_bounds_offset": [0, height / 2, 0]},
            "bones": bones}]}

    def texture(self, palette, seed):
        """The model's texture in `palette` (paint name to colour), each texel a little lighter or darker."""
        rng = random.Random(seed)
        canvas = Canvas(TEXTURE_WIDTH, self.texture_height, (0, 0, 0, 0))
        for cube in self.cubes():
            regions = cube.regions()
            for u, v, w, h in regions.values():
                for y in range(v, v + h):
                    for x in range(u, u + w):
                        canvas.put(x, y, shade(palette[cube.paint], rng.uniform(0.88, 1.08)))
            for face, s0, t0, s1, t1, paint in cube.marks:
                u, v, w, h = regions[face]
                canvas.rect(u + round(s0 * w), v + round(t0 * h), max(1, round((s1 - s0) * w)),
                            max(1, round((t1 - t0) * h)), palette[paint])
        return canvas

    def draw(self, view, texture, offset=(0, 0, 0)):
        """The model drawn with its texture, its origin at `offset`, bones in their rest pose."""
        for cube in self.cubes():
            regions = cube.regions()
            lower = tuple(cube.origin[i] + offset[i] for i in range(3))
            upper = tuple(lower[i] + cube.size[i] for i in range(3))

            def sample(face, s, t, regions=regions):
                u, v, w, h = regions[face]
                return texture.get(u + min(int(s * w), w - 1), v + min(int(t * h), h - 1))

            view.box(lower, upper, sample)
