"""App icons: a white glyph on a coloured tile."""

import colorsys
import struct
from dataclasses import dataclass
from math import hypot

from . import png

_SIZE = 128

# A shape is a function from a point of the square [-1, 1]² to its distance from the shape, negative inside.


def _box(x, y, half_width, half_height, radius):
    dx, dy = abs(x) - half_width + radius, abs(y) - half_height + radius
    return hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius


def _stroke(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    along = min(max(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0), 1)
    return hypot(x - x1 - along * dx, y - y1 - along * dy) - 0.075


def _strokes(*lines):
    return lambda x, y: min(_stroke(x, y, *line) for line in lines)


_GLYPHS = {
    "camera": lambda x, y: min(_box(x + 0.13, y, 0.36, 0.28, 0.1), _box(x - 0.41, y, 0.11, 0.2, 0.07)),
    "diamond": lambda x, y: (abs(x) + abs(y) - 0.52) * 0.7,
    "dots": lambda x, y: hypot(abs(x) - 0.24, abs(y) - 0.24) - 0.17,
    "lens": lambda x, y: min(abs(hypot(x, y) - 0.42) - 0.06, hypot(x, y) - 0.2),
    "lines": _strokes((-0.38, -0.3, 0.38, -0.3), (-0.38, 0, 0.38, 0), (-0.38, 0.3, 0.1, 0.3)),
    "play": lambda x, y: max(-x - 0.26, 0.5 * x + 0.866 * abs(y) - 0.24),
    "prompt": _strokes((-0.4, -0.26, -0.12, 0), (-0.12, 0, -0.4, 0.26), (0.08, 0.28, 0.42, 0.28)),
    "ring": lambda x, y: abs(hypot(x, y) - 0.36) - 0.1,
    "wave": _strokes((-0.39, -0.1, -0.39, 0.1), (-0.13, -0.4, -0.13, 0.4), (0.13, -0.22, 0.13, 0.22),
                     (0.39, -0.05, 0.39, 0.05)),
    "window": lambda x, y: abs(_box(x, y, 0.43, 0.32, 0.1)) - 0.06,
}


def _coverage(distance):
    return min(max(0.5 - distance * _SIZE / 2, 0), 1)


@dataclass(frozen=True)
class Icon:
    glyph: str
    hue: int
    saturation: float = 0.7

    def icns(self):
        image = png.encode(_SIZE, [self._row(row) for row in range(_SIZE)], alpha=True)
        return b"icns" + struct.pack(">I", 16 + len(image)) + b"ic07" + struct.pack(">I", 8 + len(image)) + image

    def _row(self, row):
        y = (row + 0.5) * 2 / _SIZE - 1
        tile = colorsys.hsv_to_rgb(self.hue / 360, self.saturation, 0.4 + 0.6 * self.saturation - 0.12 * y)
        pixels = bytearray()
        for column in range(_SIZE):
            x = (column + 0.5) * 2 / _SIZE - 1
            white = _coverage(_GLYPHS[self.glyph](x, y)) if max(abs(x), abs(y)) < 0.6 else 0
            pixels.extend(min(round(255 * (part + (1 - part) * white)), 255) for part in tile)
            pixels.append(round(255 * _coverage(_box(x, y, 0.86, 0.86, 0.4))))
        return bytes(pixels)
