#!/usr/bin/env python3
"""Draws the pictures of the instruction page, with nothing but the standard library: how an automatic install hands
the add-on file to the game, and how a manual one saves it to the Downloads folder.

Writes assets/images/help/auto.png and manual.png (or into the folder given as the first argument), 720 x 300.
Deterministic: a second run gives byte-identical files.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, shade  # noqa: E402

WIDTH = 720
HEIGHT = 300
BACKGROUND = (27, 35, 49)
PAPER = (238, 242, 247)
FOLD = (154, 168, 187)
GRASS = (67, 160, 71)
EARTH = (141, 110, 99)
ARROW = (154, 168, 187)
FOLDER = (242, 177, 52)


def add_on_file(canvas, x, y):
    """A sheet with a folded corner and a small block on it: the add-on file."""
    w, h = 150, 190
    canvas.rect(x, y, w, h, PAPER)
    canvas.triangle((x + w - 44, y), (x + w, y), (x + w, y + 44), BACKGROUND)
    canvas.triangle((x + w - 44, y), (x + w - 44, y + 44), (x + w, y + 44), FOLD)
    block(canvas, x + 35, y + 70, 80)


def block(canvas, x, y, size):
    canvas.rect(x, y, size, size, EARTH)
    canvas.rect(x, y, size, int(size * 0.38), GRASS)
    for i in range(0, size, size // 5):
        canvas.rect(x + i, y + int(size * 0.38), size // 10, size // 8, shade(GRASS, 0.8))


def arrow(canvas, x0, x1, y):
    canvas.rect(x0, y - 7, x1 - x0 - 30, 14, ARROW)
    canvas.triangle((x1 - 40, y - 30), (x1 - 40, y + 30), (x1, y), ARROW)


def phone(canvas, x, y):
    """A phone whose screen shows the game's world."""
    w, h = 150, 250
    canvas.rect(x, y, w, h, (16, 21, 31))
    canvas.rect(x + 10, y + 24, w - 20, h - 48, (110, 170, 230))
    canvas.rect(x + 10, y + 150, w - 20, h - 174, GRASS)
    canvas.rect(x + 10, y + 175, w - 20, h - 199, EARTH)
    block(canvas, x + 45, y + 90, 60)
    canvas.rect(x + 55, y + h - 18, 40, 8, (60, 70, 85))


def folder(canvas, x, y):
    w, h = 200, 150
    canvas.rect(x, y - 24, 80, 30, shade(FOLDER, 0.85))
    canvas.rect(x, y, w, h, FOLDER)
    canvas.rect(x + 88, y + 30, 24, 56, (27, 35, 49))
    canvas.triangle((x + 64, y + 80), (x + 136, y + 80), (x + 100, y + 122), (27, 35, 49))


def main():
    folder_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    out = os.path.join(folder_path, "images", "help")
    os.makedirs(out, exist_ok=True)

    auto = Canvas(WIDTH, HEIGHT, BACKGROUND)
    add_on_file(auto, 110, 55)
    arrow(auto, 300, 440, 150)
    phone(auto, 470, 25)
    auto.save(os.path.join(out, "auto.png"))

    manual = Canvas(WIDTH, HEIGHT, BACKGROUND)
    add_on_file(manual, 110, 55)
    arrow(manual, 300, 440, 150)
    folder(manual, 460, 95)
    manual.save(os.path.join(out, "manual.png"))
    print("wrote the instruction pictures under %s" % os.path.normpath(out))


if __name__ == "__main__":
    main()
