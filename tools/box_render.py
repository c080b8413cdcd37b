"""Draws textured boxes, as the game's models and blocks are made of, onto a Canvas: an orthographic view from
above and in front (the side a model faces, -z), hidden faces removed by a depth buffer. Faces are lit by their
direction, as the game lights blocks, so the pictures read like the game's without being taken from it.

Units are the models' own: sixteen to a block. A sampler gives a face's colour at (s, t), each from 0 to 1, s
rightwards and t downwards as the face's texture is seen from outside the box; a colour with alpha 0 is a hole.
"""

import math

from canvas import shade

# The light of each face, by the direction it faces.
LIGHT = {"up": 1.0, "down": 0.5, "north": 0.82, "south": 0.82, "east": 0.66, "west": 0.66}


def box_faces(x0, y0, z0, x1, y1, z1):
    """Each face of the box as (name, top-left corner, rightward edge, downward edge) seen from outside."""
    dx, dy, dz = x1 - x0, y1 - y0, z1 - z0
    return [
        ("up", (x0, y1, z0), (dx, 0, 0), (0, 0, dz)),
        ("down", (x0, y0, z1), (dx, 0, 0), (0, 0, -dz)),
        ("north", (x1, y1, z0), (-dx, 0, 0), (0, -dy, 0)),
        ("south", (x0, y1, z1), (dx, 0, 0), (0, -dy, 0)),
        ("east", (x1, y1, z1), (0, 0, -dz), (0, -dy, 0)),
        ("west", (x0, y1, z0), (0, 0, dz), (0, -dy, 0)),
    ]


NORMALS = {"up": (0, 1, 0), "down": (0, -1, 0), "north": (0, 0, -1), "south": (0, 0, 1), "east": (1, 0, 0),
           "west": (-1, 0, 0)}


class View:
    """A camera turned by `yaw` degrees about the vertical and tilted `pitch` degrees down, `scale` pixels to a
    unit, with the world's origin at `centre` on the canvas."""

    def __init__(self, canvas, yaw, pitch, scale, centre):
        self.canvas = canvas
        self.cos_a, self.sin_a = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.cos_b, self.sin_b = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        self.scale = scale
        self.cx, self.cy = centre
        self.depth = [math.inf] * (canvas.width * canvas.height)

    def _view(self, p):
        x, y, z = p
        return x * self.cos_a + z * self.sin_a, y, -x * self.sin_a + z * self.cos_a

    def project(self, p):
        """Screen x, screen y and depth (larger is farther) of a point."""
        x, y, z = self._view(p)
        return (self.cx + self.scale * x, self.cy - self.scale * (y * self.cos_b + z * self.sin_b),
                z * self.cos_b - y * self.sin_b)

    def faces_camera(self, normal):
        _x, y, z = self._view(normal)
        return y * self.sin_b - z * self.cos_b > 1e-9

    def quad(self, corner, right, down, sample, light):
        sx, sy, sd = self.project(corner)
        ex = [self.project(tuple(corner[i] + right[i] for i in range(3)))[k] - (sx, sy, sd)[k] for k in range(3)]
        ey = [self.project(tuple(corner[i] + down[i] for i in range(3)))[k] - (sx, sy, sd)[k] for k in range(3)]
        det = ex[0] * ey[1] - ex[1] * ey[0]
        if abs(det) < 1e-9:
            return
        xs = [sx, sx + ex[0], sx + ey[0], sx + ex[0] + ey[0]]
        ys = [sy, sy + ex[1], sy + ey[1], sy + ex[1] + ey[1]]
        width, height = self.canvas.width, self.canvas.height
        left, right_x = max(0, int(math.floor(min(xs)))), min(width - 1, int(math.ceil(max(xs))))
        top, bottom = max(0, int(math.floor(min(ys)))), min(height - 1, int(math.ceil(max(ys))))
        depth, put = self.depth, self.canvas.put
        for py in range(top, bottom + 1):
            oy = py + 0.5 - sy
            for px in range(left, right_x + 1):
                ox = px + 0.5 - sx
                s = (ox * ey[1] - oy * ey[0]) / det
                t = (ex[0] * oy - ex[1] * ox) / det
                if not (0 <= s < 1 and 0 <= t < 1):
                    continue
                d = sd + s * ex[2] + t * ey[2]
                index = py * width + px
                if d >= depth[index]:
                    continue
                colour = sample(s, t)
                if len(colour) == 4 and colour[3] == 0:
                    continue
                depth[index] = d
                put(px, py, shade(colour[:3], light))

    def box(self, lower, upper, sampler):
        """A box between two corners; sampler(face, s, t) gives its colours."""
        for name, corner, right, down in box_faces(*lower, *upper):
            if self.faces_camera(NORMALS[name]):
                self.quad(corner, right, down, lambda s, t, n=name: sampler(n, s, t), LIGHT[name])


def tiled(texture, units_right, units_down, tile=16):
    """A sampler of one face that repeats a block texture every `tile` units."""
    def sample(s, t):
        u = int(s * units_right) % tile * texture.width // tile
        v = int(t * units_down) % tile * texture.height // tile
        return texture.get(u, v)
    return sample


def block_box(view, lower, upper, textures):
    """A box of blocks: `textures` maps a face name (or "side", or "*") to its block texture."""
    x0, y0, z0 = lower
    x1, y1, z1 = upper
    extent = {"up": (x1 - x0, z1 - z0), "down": (x1 - x0, z1 - z0), "north": (x1 - x0, y1 - y0),
              "south": (x1 - x0, y1 - y0), "east": (z1 - z0, y1 - y0), "west": (z1 - z0, y1 - y0)}
    samplers = {}
    for face, (w, h) in extent.items():
        texture = textures.get(face) or textures.get("side" if face not in ("up", "down") else face) or textures["*"]
        samplers[face] = tiled(texture, w, h)
    view.box(lower, upper, lambda face, s, t: samplers[face](s, t))
