#!/usr/bin/python3
"""Draws the victory and defeat screens' art: the title banners "LayoutImages/GameOver/victory.png"
and "defeat.png" (standalone images: the screen drops them from the texture cache when it goes)
and the rewards pad behind the money and item rows.

The banners carry no words (the screen lays the title text over them in the current language).
Screen checks probe the flat ribbon body beside the text: victory (226, 176, 58), defeat (170, 40, 36).

Usage: /usr/bin/python3 tools/artgen/gameover_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade  # noqa: E402

OUTLINE = (0.08, 0.06, 0.05)
G = "LayoutImages/GameOver/"


def flat(colour):
    return tuple(c / 255.0 for c in colour)


def ribbon_tail(ctx, x, y, w, h, direction, colour):
    """A swallow-tailed ribbon end behind the banner, pointing left (-1) or right (1)."""
    outer = x + direction * w
    ctx.move_to(x, y)
    ctx.line_to(outer, y)
    ctx.line_to(outer - direction * w * 0.35, y + h / 2)
    ctx.line_to(outer, y + h)
    ctx.line_to(x, y + h)
    ctx.close_path()
    fill_and_outline(ctx, shade(colour, 0.7), OUTLINE, 3)


def laurel(ctx, cx, cy, radius, side, colour):
    """Leaves along a quarter arc under one end of the banner (side -1 left, 1 right)."""
    for i in range(7):
        angle = math.pi / 2 + side * (0.35 + i * 0.17)
        x, y = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(angle + side * 0.9)
        ctx.scale(1, 0.45)
        ctx.arc(0, 0, 13, 0, 2 * math.pi)
        ctx.restore()
        fill_and_outline(ctx, colour, OUTLINE, 2)


def star(ctx, cx, cy, r, colour):
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = -math.pi / 2 + i * math.pi / 5
        (ctx.move_to if i == 0 else ctx.line_to)(cx + radius * math.cos(angle), cy + radius * math.sin(angle))
    ctx.close_path()
    fill_and_outline(ctx, colour, OUTLINE, 3)


def broken_sword(ctx, cx, cy, size):
    steel, hilt = rgb("#b8bcc8"), rgb("#6a4a2a")
    # The blade in two pieces, the upper one knocked askew.
    ctx.save()
    ctx.translate(cx - size * 0.1, cy)
    ctx.rotate(-0.5)
    ctx.rectangle(-size * 0.08, -size * 0.55, size * 0.16, size * 0.5)
    fill_and_outline(ctx, steel, OUTLINE, 2)
    ctx.restore()
    ctx.save()
    ctx.translate(cx + size * 0.15, cy + size * 0.1)
    ctx.rotate(0.35)
    ctx.rectangle(-size * 0.08, -size * 0.25, size * 0.16, size * 0.3)
    fill_and_outline(ctx, steel, OUTLINE, 2)
    ctx.rectangle(-size * 0.3, size * 0.05, size * 0.6, size * 0.1)
    fill_and_outline(ctx, hilt, OUTLINE, 2)
    ctx.rectangle(-size * 0.06, size * 0.15, size * 0.12, size * 0.3)
    fill_and_outline(ctx, hilt, OUTLINE, 2)
    ctx.restore()


def draw_banner(ctx, w, h, spec):
    body = flat(spec["flat"])
    band_y, band_h = h * 0.42, h * 0.42
    ribbon_tail(ctx, w * 0.14, band_y + band_h * 0.25, w * 0.13, band_h * 0.8, -1, body)
    ribbon_tail(ctx, w * 0.86, band_y + band_h * 0.25, w * 0.13, band_h * 0.8, 1, body)
    if spec["kind"] == "victory":
        laurel(ctx, w * 0.2, band_y + band_h * 0.2, h * 0.5, -1, rgb("#4f9a3c"))
        laurel(ctx, w * 0.8, band_y + band_h * 0.2, h * 0.5, 1, rgb("#4f9a3c"))
    rounded_rect(ctx, w * 0.12, band_y, w * 0.76, band_h, band_h * 0.18)
    fill_and_outline(ctx, body, OUTLINE, 4)
    # Stitched edges inside the band keep the body flat between them.
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.set_line_width(2)
    ctx.set_dash([8, 6])
    for y in (band_y + 8, band_y + band_h - 8):
        ctx.move_to(w * 0.14, y)
        ctx.line_to(w * 0.86, y)
    ctx.stroke()
    ctx.set_dash([])
    if spec["kind"] == "victory":
        star(ctx, w / 2, band_y - h * 0.16, h * 0.18, rgb("#ffe070"))
        for dx in (-1, 1):
            star(ctx, w / 2 + dx * w * 0.12, band_y - h * 0.08, h * 0.1, rgb("#ffe070"))
    else:
        broken_sword(ctx, w / 2, band_y - h * 0.16, h * 0.42)


def draw_pad(ctx, w, h, spec):
    colour = rgb(spec["color"])
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 26)
    ctx.set_source_rgba(colour[0], colour[1], colour[2], 0.88)
    ctx.fill_preserve()
    ctx.set_source_rgb(*shade(rgb("#d9b45a"), 0.9))
    ctx.set_line_width(4)
    ctx.stroke()
    rounded_rect(ctx, 12, 12, w - 24, h - 24, 18)
    ctx.set_source_rgba(1, 1, 1, 0.15)
    ctx.set_line_width(2)
    ctx.stroke()


artgen.STYLES.update({"banner": draw_banner, "gameover_pad": draw_pad})

IMAGES = [
    {"path": G + "victory.png", "size": [560, 200], "style": "banner", "kind": "victory", "flat": (226, 176, 58)},
    {"path": G + "defeat.png", "size": [560, 200], "style": "banner", "kind": "defeat", "flat": (170, 40, 36)},
    {"path": G + "rewards_pad.png", "size": [640, 330], "style": "gameover_pad", "color": "#241c2c"},
]


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for entry in IMAGES:
        artgen.build_image(root, entry)


if __name__ == "__main__":
    main(sys.argv[1:])
