#!/usr/bin/env python3
"""Draws Kelomira's menu icon from the splash picture's design: the speech bubble with its open book.

Writes the hicolor theme's icons: a scalable SVG built from the same shapes, and PNG sizes rasterised
from the splash's own scene function. Outside the bubble the icons are transparent rather than fuchsia,
and the edge is smoothed with partial transparency, which an icon may have and the splash may not.

Usage: tools/make_icons.py [output folder, default assets/icons]
"""

import struct
import sys
import zlib
from pathlib import Path

import make_splash as design

PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SAMPLES = 4  # per axis


def icon_pixel(x, y, size):
    """The (r, g, b, a) of one icon pixel, from SAMPLES x SAMPLES points of the design."""
    scale = design.SIZE / size
    total = [0.0, 0.0, 0.0]
    inside = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = (x + (sx + 0.5) / SAMPLES) * scale
            py = (y + (sy + 0.5) / SAMPLES) * scale
            if design.bubble(px, py) > 0.0:
                continue
            inside += 1
            colour = design.scene(px, py)
            for i in range(3):
                total[i] += colour[i]
    if inside == 0:
        return (0, 0, 0, 0)
    alpha = int(round(255 * inside / (SAMPLES * SAMPLES)))
    return tuple(int(round(c / inside)) for c in total) + (alpha,)


def png_bytes(rows):
    """An 8-bit RGBA PNG of the given rows (top row first) of (r, g, b, a) pixels."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def hex_colour(colour):
    return "#%02x%02x%02x" % tuple(int(round(c)) for c in colour)


def points(shape):
    return " ".join("%g,%g" % point for point in shape)


def bubble_path():
    """The outline of the rounded body joined with its tail, as one path."""
    # Where the tail's sides cross the body's bottom edge (y = 196).
    (left_x, top_y), (right_x, _), (tip_x, tip_y) = design.TAIL
    bottom = 196.0
    cross_left = left_x + (tip_x - left_x) * (bottom - top_y) / (tip_y - top_y)
    cross_right = right_x + (tip_x - right_x) * (bottom - top_y) / (tip_y - top_y)
    return (f"M54 12H202A40 40 0 0 1 242 52V156A40 40 0 0 1 202 196H{cross_right:g}L{tip_x:g} {tip_y:g}"
            f"L{cross_left:g} {bottom:g}H54A40 40 0 0 1 14 156V52A40 40 0 0 1 54 12Z")


def letter_strokes():
    lines = "".join(f'<line x1="{a[0]:g}" y1="{a[1]:g}" x2="{b[0]:g}" y2="{b[1]:g}"/>'
                    for a, b in design.LETTER_A + design.LETTER_YA)
    cx, cy = design.YA_BOWL_CENTRE
    r = design.YA_BOWL_RADIUS
    bowl = f'<path d="M{cx:g} {cy - r:g}A{r:g} {r:g} 0 0 0 {cx:g} {cy + r:g}"/>'
    return lines + bowl


def page_rules():
    rows = [y for y in range(101, 168) if y % 14 == 0]
    return "".join(f'<rect x="26" y="{y}" width="204" height="1"/>' for y in rows)


def svg_text():
    bubble = bubble_path()
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Drawn by tools/make_icons.py from the splash picture's design. -->
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="sky" x1="0" y1="12" x2="0" y2="244" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hex_colour(design.SKY_TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(design.SKY_BOTTOM)}"/>
    </linearGradient>
    <linearGradient id="leftGutter" x1="119" y1="0" x2="125" y2="0" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hex_colour(design.PAGE)}"/>
      <stop offset="1" stop-color="{hex_colour(design.PAGE_SHADE)}"/>
    </linearGradient>
    <linearGradient id="rightGutter" x1="131" y1="0" x2="137" y2="0" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hex_colour(design.PAGE_SHADE)}"/>
      <stop offset="1" stop-color="{hex_colour(design.PAGE)}"/>
    </linearGradient>
    <clipPath id="bubble"><path d="{bubble}"/></clipPath>
    <clipPath id="pages">
      <polygon points="{points(design.LEFT_PAGE)}"/>
      <polygon points="{points(design.RIGHT_PAGE)}"/>
    </clipPath>
  </defs>
  <path d="{bubble}" fill="url(#sky)"/>
  <polygon points="{points(design.COVER_SHAPE)}" fill="{hex_colour(design.COVER)}"/>
  <g clip-path="url(#pages)">
    <rect x="26" y="60" width="204" height="130" fill="{hex_colour(design.PAGE)}"/>
    <rect x="119" y="60" width="6" height="130" fill="url(#leftGutter)"/>
    <rect x="131" y="60" width="6" height="130" fill="url(#rightGutter)"/>
    <g fill="{hex_colour(design.RULE)}">{page_rules()}</g>
    <g fill="none" stroke="{hex_colour(design.INK)}" stroke-width="{2 * design.STROKE:g}" stroke-linecap="round">{letter_strokes()}</g>
  </g>
  <path d="{bubble}" fill="none" stroke="{hex_colour(design.OUTLINE)}" stroke-width="{2 * design.OUTLINE_WIDTH:g}" clip-path="url(#bubble)"/>
</svg>
"""


def main():
    default = Path(__file__).resolve().parent.parent / "assets" / "icons"
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    scalable = output / "hicolor" / "scalable" / "apps" / "kelomira.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(svg_text(), encoding="utf-8")
    print(f"wrote {scalable}")
    for size in PNG_SIZES:
        rows = [[icon_pixel(x, y, size) for x in range(size)] for y in range(size)]
        path = output / "hicolor" / f"{size}x{size}" / "apps" / "kelomira.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png_bytes(rows))
        print(f"wrote {path} ({size} x {size})")


if __name__ == "__main__":
    main()
