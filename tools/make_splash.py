#!/usr/bin/env python3
"""Draws Kelomira's splash picture: a speech bubble holding an open book with "A" and "Я" on its pages.

Everything outside the bubble is fuchsia (255, 0, 255), which the about window cuts out, so the bubble
gives the window its outline. The bubble's edge is hard (no pixel blends towards fuchsia, which would leave
a pink fringe); inside, every pixel is the average of several samples.

Usage: tools/make_splash.py [output path, default assets/new.bmp]
"""

import math
import struct
import sys
from pathlib import Path

SIZE = 256
SAMPLES = 4  # per axis, inside the bubble
FUCHSIA = (255, 0, 255)

OUTLINE = (28, 38, 84)
SKY_TOP = (92, 164, 236)
SKY_BOTTOM = (38, 88, 178)
COVER = (150, 52, 40)
PAGE = (252, 250, 240)
PAGE_SHADE = (222, 216, 198)
INK = (28, 38, 84)
RULE = (196, 200, 212)

OUTLINE_WIDTH = 6.0


def length(x, y):
    return math.hypot(x, y)


def round_box(px, py, cx, cy, half_w, half_h, radius):
    """Signed distance to a rounded rectangle."""
    qx = abs(px - cx) - half_w + radius
    qy = abs(py - cy) - half_h + radius
    outside = length(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(px, py, ax, ay, bx, by):
    """Distance to the segment from a to b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return length(px - ax - t * dx, py - ay - t * dy)


def polygon(px, py, points):
    """Signed distance to a simple polygon (negative inside)."""
    distance = min(segment(px, py, *points[i], *points[(i + 1) % len(points)]) for i in range(len(points)))
    inside = False
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -distance if inside else distance


TAIL = [(58.0, 190.0), (108.0, 190.0), (40.0, 244.0)]
COVER_SHAPE = [(26.0, 72.0), (128.0, 84.0), (230.0, 72.0), (230.0, 178.0), (128.0, 190.0), (26.0, 178.0)]
LEFT_PAGE = [(34.0, 70.0), (125.0, 80.0), (125.0, 180.0), (34.0, 170.0)]
RIGHT_PAGE = [(131.0, 80.0), (222.0, 70.0), (222.0, 170.0), (131.0, 180.0)]

# Letter strokes as segments; the bowl of "Я" is an arc.
LETTER_A = [((60.0, 154.0), (80.0, 98.0)), ((80.0, 98.0), (100.0, 154.0)), ((67.0, 134.0), (93.0, 134.0))]
LETTER_YA = [((196.0, 98.0), (196.0, 154.0)), ((196.0, 98.0), (172.0, 98.0)), ((172.0, 128.0), (196.0, 128.0)),
             ((178.0, 128.0), (158.0, 154.0))]
YA_BOWL_CENTRE = (172.0, 113.0)
YA_BOWL_RADIUS = 15.0
STROKE = 4.0


def bubble(px, py):
    body = round_box(px, py, 128.0, 104.0, 114.0, 92.0, 40.0)
    return min(body, polygon(px, py, TAIL))


def letter_distance(px, py):
    strokes = LETTER_A + LETTER_YA
    distance = min(segment(px, py, *a, *b) for a, b in strokes)
    cx, cy = YA_BOWL_CENTRE
    if px <= cx:
        distance = min(distance, abs(length(px - cx, py - cy) - YA_BOWL_RADIUS))
    return distance


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scene(px, py):
    """The colour at a point, as if the point lay inside the bubble."""
    if bubble(px, py) > -OUTLINE_WIDTH:
        return OUTLINE
    for page, gutter_x in ((LEFT_PAGE, 125.0), (RIGHT_PAGE, 131.0)):
        if polygon(px, py, page) <= 0.0:
            if letter_distance(px, py) <= STROKE:
                return INK
            if abs(px - gutter_x) < 6.0:
                return mix(PAGE_SHADE, PAGE, abs(px - gutter_x) / 6.0)
            if int(py) % 14 == 0 and 100.0 < py < 168.0:
                return RULE
            return PAGE
    if polygon(px, py, COVER_SHAPE) <= 0.0:
        return COVER
    return mix(SKY_TOP, SKY_BOTTOM, min(max((py - 12.0) / 232.0, 0.0), 1.0))


def pixel(x, y):
    if bubble(x + 0.5, y + 0.5) > 0.0:
        return FUCHSIA
    total = [0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = scene(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
            for i in range(3):
                total[i] += colour[i]
    result = tuple(int(round(c / (SAMPLES * SAMPLES))) for c in total)
    # No pixel inside may turn see-through by accident.
    return (254, 0, 255) if result == FUCHSIA else result


def bmp_bytes(rows):
    """A 24-bit bottom-up Windows bitmap of the given rows (top row first) of (r, g, b) pixels."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    # 2835 pixels per metre is 72 dots per inch.
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "new.bmp"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(bmp_bytes(rows))
    print(f"wrote {output} ({SIZE} x {SIZE})")


if __name__ == "__main__":
    main()
