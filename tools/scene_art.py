"""Block textures and screenshot settings shared by the add-ons' content: noise, planks and bricks drawn from a seed,
skies and the ground a model stands on."""

import random

from box_render import View, block_box
from canvas import Canvas, shade

SHOT_WIDTH = 456
SHOT_HEIGHT = 266
BLOCK = 16


def noise(colour, seed, size=16, spread=(0.85, 1.1), alpha=255):
    rng = random.Random(seed)
    canvas = Canvas(size, size, (0, 0, 0, 0))
    for y in range(size):
        for x in range(size):
            canvas.put(x, y, (*shade(colour, rng.uniform(*spread)), alpha))
    return canvas


def planks(colour, seed):
    canvas = noise(colour, seed, spread=(0.92, 1.05))
    for y in (3, 7, 11, 15):
        canvas.rect(0, y, 16, 1, shade(colour, 0.7))
    for row, x in enumerate((5, 12, 2, 9)):
        canvas.rect(x, row * 4, 1, 3, shade(colour, 0.7))
    return canvas


def bricks(colour, seed, mortar=(90, 90, 95)):
    canvas = noise(colour, seed)
    for y in (0, 4, 8, 12):
        canvas.rect(0, y, 16, 1, mortar)
        offset = 0 if y % 8 == 0 else 4
        for x in range(offset, 16, 8):
            canvas.rect(x, y, 1, 4, mortar)
    return canvas


def leaves(colour, seed):
    rng = random.Random(seed)
    canvas = noise(colour, seed, spread=(0.7, 1.15))
    for _ in range(40):
        canvas.put(rng.randrange(16), rng.randrange(16), (0, 0, 0, 0))
    return canvas


GRASS = noise((86, 150, 62), 11)
DIRT = noise((121, 85, 58), 12)
SAND = noise((219, 203, 150), 13, spread=(0.93, 1.04))
STONE = noise((125, 125, 128), 14)
WOOD_FLOOR = planks((160, 112, 70), 15)
WALLPAPER = noise((214, 196, 170), 16, spread=(0.97, 1.02))


def shot(top, bottom):
    canvas = Canvas(SHOT_WIDTH, SHOT_HEIGHT)
    canvas.vertical_gradient(top, bottom)
    return canvas


def view(canvas, yaw=-30, pitch=25, scale=3.0, centre=(SHOT_WIDTH / 2, SHOT_HEIGHT * 0.62)):
    return View(canvas, yaw, pitch, scale, centre)


def ground(v, half=9, top=GRASS, side=DIRT, depth=2):
    """A slab of blocks under the origin, `half` blocks each way, its top at height 0."""
    block_box(v, (-half * BLOCK, -depth * BLOCK, -half * BLOCK), (half * BLOCK, 0, half * BLOCK),
              {"up": top, "side": side, "*": side})
