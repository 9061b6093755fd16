#!/usr/bin/python3
"""Draws the heroes' portraits for the screens that pick or show a hero:
"LayoutImages/Heroes/<Name>.png" (the hero selector's cells and the battle's status bar draw the
same faces, see prepare_art.py and battle_art.py), head and shoulders in the colours of each hero's skeleton
(tools/skelgen/hero_skeletons.py), on a framed gradient; the screens write the hero's name in the
player's language.

Usage: /usr/bin/python3 tools/artgen/hero_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, vertical_gradient  # noqa: E402

OUTLINE = (0.12, 0.09, 0.1)
SIZE = (256, 256)

HEROES = [
    {"name": "Witcher", "back": "#4f6fa8", "skin": "#ecc8a8", "cloth": "#5c4634", "eyes": "#3c8c5a",
     "hair": "#3a2c24", "gear": "hood"},
    {"name": "Gnome", "back": "#a8774f", "skin": "#f2c0a0", "cloth": "#a83a28", "eyes": "#466ec8",
     "beard": "#ecece4", "gear": "cap", "hat": "#c82824"},
    {"name": "Wizard", "back": "#7a4fa8", "skin": "#e6d0bc", "cloth": "#463496", "eyes": "#965adc",
     "beard": "#c8c8d2", "gear": "brim", "hat": "#342878"},
]


def draw_hero_portrait(ctx, w, h, look):
    back, skin, cloth = rgb(look["back"]), rgb(look["skin"]), rgb(look["cloth"])
    rounded_rect(ctx, 4, 4, w - 8, h - 8, w * 0.14)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(back, 1.35), shade(back, 0.45)), (0.95, 0.8, 0.4), 6)
    ctx.save()
    rounded_rect(ctx, 7, 7, w - 14, h - 14, w * 0.13)
    ctx.clip()
    cx, cy, r = w / 2, h * 0.44, w * 0.2
    # Shoulders.
    ctx.move_to(w * 0.1, h)
    ctx.curve_to(w * 0.14, h * 0.66, w * 0.86, h * 0.66, w * 0.9, h)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(h * 0.66, h, shade(cloth, 1.2), shade(cloth, 0.55)), OUTLINE, 4)
    if look["gear"] == "hood":
        # A leather hood framing the face.
        ctx.arc(cx, cy - r * 0.1, r * 1.45, math.pi * 0.85, math.pi * 2.15)
        ctx.line_to(cx + r * 1.2, cy + r * 1.5)
        ctx.line_to(cx - r * 1.2, cy + r * 1.5)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(cy - r * 1.5, cy + r * 1.5, shade(cloth, 1.1), shade(cloth, 0.5)),
                         OUTLINE, 4)
    # The face.
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_and_outline(ctx, vertical_gradient(cy - r, cy + r, shade(skin, 1.1), shade(skin, 0.75)), OUTLINE, 4)
    for side in (-1, 1):
        ctx.arc(cx + side * r * 0.38, cy - r * 0.05, r * 0.13, 0, 2 * math.pi)
        fill_and_outline(ctx, rgb(look["eyes"]), OUTLINE, 2)
    if look["gear"] == "hood":
        # A scar across one eye and a firm mouth.
        ctx.move_to(cx + r * 0.2, cy - r * 0.45)
        ctx.line_to(cx + r * 0.6, cy + r * 0.35)
        ctx.set_source_rgb(0.6, 0.25, 0.25)
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.move_to(cx - r * 0.3, cy + r * 0.5)
        ctx.line_to(cx + r * 0.3, cy + r * 0.5)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(3)
        ctx.stroke()
    if "beard" in look:
        beard = rgb(look["beard"])
        long_beard = look["gear"] == "brim"
        ctx.move_to(cx - r * 0.95, cy + r * 0.1)
        ctx.curve_to(cx - r * 0.9, cy + r * (2.3 if long_beard else 1.6), cx + r * 0.9,
                     cy + r * (2.3 if long_beard else 1.6), cx + r * 0.95, cy + r * 0.1)
        ctx.curve_to(cx + r * 0.5, cy + r * 0.45, cx - r * 0.5, cy + r * 0.45, cx - r * 0.95, cy + r * 0.1)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(cy, cy + r * 2.2, shade(beard, 1.1), shade(beard, 0.7)), OUTLINE, 3)
        # A big round nose over the beard.
        ctx.arc(cx, cy + r * 0.3, r * 0.2, 0, 2 * math.pi)
        fill_and_outline(ctx, shade(skin, 0.9), OUTLINE, 2)
    if look["gear"] == "cap":
        hat = rgb(look["hat"])
        ctx.move_to(cx - r * 1.15, cy - r * 0.45)
        ctx.curve_to(cx - r * 0.9, cy - r * 1.6, cx - r * 0.6, cy - r * 2.4, cx - r * 1.4, cy - r * 2.9)
        ctx.curve_to(cx + r * 0.2, cy - r * 2.6, cx + r * 0.9, cy - r * 1.6, cx + r * 1.15, cy - r * 0.45)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(cy - r * 2.9, cy, shade(hat, 1.25), shade(hat, 0.6)), OUTLINE, 4)
    elif look["gear"] == "brim":
        hat = rgb(look["hat"])
        ctx.move_to(cx - r * 0.8, cy - r * 0.75)
        ctx.line_to(cx + r * 1.5, cy - r * 3.0)
        ctx.line_to(cx + r * 0.85, cy - r * 0.75)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(cy - r * 3, cy, shade(hat, 1.3), shade(hat, 0.6)), OUTLINE, 4)
        ctx.save()
        ctx.translate(cx, cy - r * 0.72)
        ctx.scale(1, 0.22)
        ctx.arc(0, 0, r * 1.75, 0, 2 * math.pi)
        ctx.restore()
        fill_and_outline(ctx, shade(hat, 0.85), OUTLINE, 4)
        for sx, sy in ((0.1, -1.4), (0.75, -2.2)):
            ctx.arc(cx + r * sx, cy + r * sy, r * 0.1, 0, 2 * math.pi)
            fill_and_outline(ctx, (1, 0.9, 0.45), (0.6, 0.45, 0.1), 1.5)
    ctx.restore()
    # The screens write the hero's name in the player's language: the hero selector over a dark
    # band that keeps it legible over the clothes; the battle's status bar shows the bare face
    # ("band": False).
    if look.get("band", True):
        rounded_rect(ctx, w * 0.08, h * 0.78, w * 0.84, h * 0.17, h * 0.06)
        ctx.set_source_rgba(0.06, 0.05, 0.08, 0.6)
        ctx.fill()


def look_of(name):
    """The portrait look of a hero, or None for a name that is no hero."""
    return next((look for look in HEROES if look["name"] == name), None)


artgen.STYLES["hero_portrait"] = draw_hero_portrait


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for look in HEROES:
        entry = dict(look, style="hero_portrait", band=False, size=list(SIZE),
                     path="LayoutImages/Heroes/%s.png" % look["name"])
        artgen.build_image(root, entry)


if __name__ == "__main__":
    main(sys.argv[1:])
