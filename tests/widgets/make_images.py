"""Makes the two small pictures of the widget test scene: a gradient and a framed panel for nine-slicing."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from png import write_png  # noqa: E402

here = os.path.join(os.path.dirname(__file__), "basics", "assets", "images")
write_png(os.path.join(here, "gradient.png"), 64, 32, lambda x, y: (40 + x * 3, 80 + y * 4, 200, 255))


def frame(x, y):
    edge = x < 6 or y < 6 or x >= 26 or y >= 26
    return (250, 200, 60, 255) if edge else (60, 60, 70, 255)


write_png(os.path.join(here, "frame.png"), 32, 32, frame)
