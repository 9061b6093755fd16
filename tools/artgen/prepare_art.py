#!/usr/bin/python3
"""Draws the battle preparation's art into "LayoutImages/Common/": the item and portrait cells
(plain and selected), the press highlight, the dialog's panel, the buy badge and a portrait per
hero for the hero selector; and the three small sheets every battle loading queues with the
battle's own ("Images/Bullets", "LayoutImages/Battle Field/Wall", "LayoutImages/Runes Dialog").

Usage: /usr/bin/python3 tools/artgen/prepare_art.py [GameResources directory]
Uses the drawing helpers of artgen.py and battle_art.py (cairo and PIL, from apt).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
import battle_art  # noqa: E402
import hero_art  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, text, vertical_gradient  # noqa: E402

C = "LayoutImages/Common/"
HEROES = [("Witcher", "#4f6fa8"), ("Gnome", "#a8774f"), ("Wizard", "#7a4fa8")]


def draw_cell(ctx, w, h, spec):
    colour = rgb(spec["color"])
    rounded_rect(ctx, 3, 3, w - 6, h - 6, w * 0.16)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.2), shade(colour, 0.6)), rgb(spec["rim"]),
                     spec.get("rim_width", 4))
    rounded_rect(ctx, 10, 10, w - 20, h - 20, w * 0.1)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()


def draw_highlight(ctx, w, h, spec):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, w * 0.16)
    ctx.set_source_rgba(1, 0.95, 0.6, 0.35)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 0.95, 0.6, 0.9)
    ctx.set_line_width(3)
    ctx.stroke()


def draw_badge(ctx, w, h, spec):
    # A green price tag with a coin on its left; the price is the button's title.
    rounded_rect(ctx, 2, 2, w - 4, h - 4, h * 0.45)
    fill_and_outline(ctx, vertical_gradient(0, h, (0.45, 0.8, 0.35), (0.18, 0.45, 0.15)), (0.08, 0.2, 0.05), 3)
    ctx.arc(h * 0.5, h * 0.5, h * 0.3, 0, 2 * math.pi)
    fill_and_outline(ctx, (0.98, 0.82, 0.25), (0.45, 0.3, 0.05), 2)
    text(ctx, "+", h * 0.5, h * 0.5, h * 0.4, colour=(0.45, 0.3, 0.05), outline=(0.98, 0.9, 0.5))


def draw_portrait(ctx, w, h, spec):
    # The hero's own face (hero_art.py) where there is one, without its name: the selector's layout
    # writes that in the player's language.
    look = hero_art.look_of(spec.get("label", ""))
    if look:
        hero_art.draw_hero_portrait(ctx, w, h, look)
    else:
        battle_art.draw_portrait(ctx, w, h, spec)


artgen.STYLES.update({"cell": draw_cell, "highlight": draw_highlight, "badge": draw_badge,
                      "hero_portrait": draw_portrait})

IMAGES = [
    (C + "cell.png", 96, 96, {"style": "cell", "color": "#3c4150", "rim": "#7a7f8c"}),
    (C + "cell_selected.png", 96, 96, {"style": "cell", "color": "#5a5030", "rim": "#ffd040", "rim_width": 6}),
    (C + "cell_highlight.png", 96, 96, {"style": "highlight"}),
    # What an item button's icon shows in its layout before it has an item: nothing.
    (C + "item_empty.png", 64, 64, {"style": "solid", "color": "#000000", "alpha": 0.0}),
    (C + "buy_badge.png", 96, 36, {"style": "badge"}),
    (C + "prepare_panel.png", 760, 640, {"style": "panel", "color": "#5b4630", "outline": 6, "radius": 36}),
] + [(C + "hero_%s.png" % name, 110, 110, {"style": "hero_portrait", "color": colour, "label": name})
     for name, colour in HEROES]

# The loading of every battle queues these (image page and frames); their frames are small marks.
SHEETS = [
    {"path": "Images/Bullets", "cell": [32, 32], "columns": 3, "defaults": {"style": "icon"},
     "frames": [{"name": "bullet_round.png", "glyph": "star", "color": "#d9c27a"},
                {"name": "bullet_bolt.png", "glyph": "sword", "color": "#9ab8d9"},
                {"name": "bullet_spark.png", "glyph": "flame", "color": "#e07a30"}]},
    {"path": "LayoutImages/Battle Field/Wall", "cell": [48, 48], "columns": 2, "defaults": {"style": "icon"},
     "frames": [{"name": "wall_stone.png", "glyph": "shield", "color": "#8a8070"},
                {"name": "wall_crack.png", "glyph": "lock", "color": "#5a5048"}]},
    {"path": "LayoutImages/Runes Dialog", "cell": [48, 48], "columns": 2, "defaults": {"style": "icon"},
     "frames": [{"name": "runes_glow.png", "glyph": "star", "color": "#5fa0ff"},
                {"name": "runes_mark.png", "glyph": "flame", "color": "#3f6ad0"}]},
]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "..", "GameResources")
    for path, w, h, spec in IMAGES:
        artgen.save(artgen.render(w, h, [(0, 0, w, h, spec)]), os.path.join(root, path))
    for sheet in SHEETS:
        artgen.build_sheet(root, sheet)


if __name__ == "__main__":
    main(sys.argv)
