#!/usr/bin/python3
"""Draws the daily treasures' sheet "LayoutImages/Treasures Chest": the chest closed, half open
and open, the four kinds of content (coins, gems, keys, a potion) and the dialog's pad.

Usage: /usr/bin/python3 tools/artgen/treasures_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, text, vertical_gradient  # noqa: E402

T = "LayoutImages/Treasures Chest/"
WOOD = (0.55, 0.33, 0.15)
IRON = (0.78, 0.7, 0.4)
DARK = (0.12, 0.07, 0.03)


def draw_chest(ctx, w, h, spec):
    # lid: 0 closed, 1 half open (tilted back, a glow in the gap), 2 open (upright, full glow).
    lid = spec["lid"]
    body_top = h * 0.5
    rounded_rect(ctx, w * 0.08, body_top, w * 0.84, h * 0.46, 8)
    fill_and_outline(ctx, vertical_gradient(body_top, h, WOOD, shade(WOOD, 0.6)), DARK, 3)
    for x in (0.2, 0.8):
        ctx.rectangle(w * x - 6, body_top, 12, h * 0.46)
        fill_and_outline(ctx, IRON, DARK, 2)
    if lid > 0:
        glow_height = h * (0.12 if lid == 1 else 0.3)
        ctx.rectangle(w * 0.12, body_top - glow_height, w * 0.76, glow_height)
        glow = cairo.LinearGradient(0, body_top - glow_height, 0, body_top)
        glow.add_color_stop_rgba(0, 1, 0.95, 0.6, 0)
        glow.add_color_stop_rgba(1, 1, 0.9, 0.4, 1)
        ctx.set_source(glow)
        ctx.fill()
    ctx.save()
    if lid == 0:
        rounded_rect(ctx, w * 0.06, h * 0.26, w * 0.88, h * 0.26, 14)
    elif lid == 1:
        ctx.translate(w * 0.5, h * 0.36)
        ctx.scale(1, 0.55)
        rounded_rect(ctx, -w * 0.44, -h * 0.3, w * 0.88, h * 0.26, 14)
    else:
        rounded_rect(ctx, w * 0.1, h * 0.02, w * 0.8, h * 0.18, 10)
    ctx.restore()
    fill_and_outline(ctx, vertical_gradient(0, h * 0.5, shade(WOOD, 1.2), WOOD), DARK, 3)
    # The lock plate, always in front.
    rounded_rect(ctx, w * 0.44, body_top - 6, w * 0.12, h * 0.16, 4)
    fill_and_outline(ctx, IRON, DARK, 2)


def draw_coins(ctx, w, h, spec):
    for i, (x, y) in enumerate([(0.35, 0.62), (0.62, 0.6), (0.5, 0.42)]):
        ctx.arc(w * x, h * y, w * 0.2, 0, 2 * math.pi)
        fill_and_outline(ctx, vertical_gradient(0, h, (1, 0.86, 0.3), (0.8, 0.55, 0.1)), (0.35, 0.22, 0.02), 2)
        text(ctx, "$", w * x, h * y, w * 0.2, (0.95, 0.8, 0.3), (0.45, 0.28, 0.03))


def draw_gems(ctx, w, h, spec):
    for x, y, s in [(0.32, 0.6, 0.9), (0.66, 0.62, 0.8), (0.5, 0.4, 1.0)]:
        r = w * 0.2 * s
        ctx.move_to(w * x, h * y - r)
        ctx.line_to(w * x + r * 0.8, h * y)
        ctx.line_to(w * x, h * y + r)
        ctx.line_to(w * x - r * 0.8, h * y)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(h * y - r, h * y + r, (0.6, 1, 0.85), (0.1, 0.6, 0.45)), (0.02, 0.2, 0.15), 2)


def draw_keys(ctx, w, h, spec):
    ctx.set_line_width(7)
    ctx.arc(w * 0.34, h * 0.5, w * 0.14, 0, 2 * math.pi)
    ctx.move_to(w * 0.48, h * 0.5)
    ctx.line_to(w * 0.86, h * 0.5)
    ctx.move_to(w * 0.76, h * 0.5)
    ctx.line_to(w * 0.76, h * 0.64)
    ctx.move_to(w * 0.66, h * 0.5)
    ctx.line_to(w * 0.66, h * 0.6)
    ctx.set_source_rgb(*IRON)
    ctx.stroke_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgb(*DARK)
    ctx.stroke()


def draw_potion(ctx, w, h, spec):
    ctx.arc(w * 0.5, h * 0.62, w * 0.28, 0, 2 * math.pi)
    fill_and_outline(ctx, vertical_gradient(h * 0.34, h * 0.9, (1, 0.45, 0.5), (0.6, 0.05, 0.15)), (0.2, 0.02, 0.05), 3)
    ctx.rectangle(w * 0.42, h * 0.12, w * 0.16, h * 0.24)
    fill_and_outline(ctx, (0.85, 0.9, 0.95), (0.2, 0.2, 0.25), 2)
    ctx.rectangle(w * 0.4, h * 0.08, w * 0.2, h * 0.08)
    fill_and_outline(ctx, (0.5, 0.3, 0.15), DARK, 2)


def draw_pad(ctx, w, h, spec):
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 18)
    fill_and_outline(ctx, vertical_gradient(0, h, rgb("#3b2a4f"), rgb("#1d1428")), rgb("#d9b45a"), 4)


artgen.STYLES.update({"chest": draw_chest, "coins": draw_coins, "gems": draw_gems, "keys": draw_keys,
                      "potion": draw_potion, "treasure_pad": draw_pad})

CELL = (160, 160)
FRAMES = [
    (T + "chest_closed.png", {"style": "chest", "lid": 0}, (160, 160)),
    (T + "chest_half_open.png", {"style": "chest", "lid": 1}, (160, 160)),
    (T + "chest_open.png", {"style": "chest", "lid": 2}, (160, 160)),
    (T + "coins.png", {"style": "coins"}, (80, 80)),
    (T + "gems.png", {"style": "gems"}, (80, 80)),
    (T + "keys.png", {"style": "keys"}, (80, 80)),
    (T + "potion.png", {"style": "potion"}, (80, 80)),
    (T + "pad.png", {"style": "treasure_pad"}, (160, 100)),
]


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    columns, padding = 4, 2
    rows = (len(FRAMES) + columns - 1) // columns
    width, height = columns * (CELL[0] + padding), rows * (CELL[1] + padding)
    drawings, placed = [], []
    for index, (name, spec, (w, h)) in enumerate(FRAMES):
        x, y = (index % columns) * (CELL[0] + padding), (index // columns) * (CELL[1] + padding)
        drawings.append((x, y, w, h, spec))
        placed.append((name, (x, y, w, h)))
    base = os.path.join(root, "LayoutImages", "Treasures Chest")
    artgen.save(artgen.render(width, height, drawings), base + ".png")
    artgen.write_sheet_plist(base + ".plist", os.path.basename(base) + ".png", (width, height), placed)


if __name__ == "__main__":
    main(sys.argv[1:])
