#!/usr/bin/python3
"""Draws the shop, inventory and skills screens' placeholder art: the shop cell (back, a white
border and a white shadow that the game tints), the category tab faces with their pictograms, the
shop's buy button and pads, the inventory's drag backing and the dim empty-slot pictures
"Slot/<kind>" (the sheet "LayoutImages/Inventory"), and the skill tree's connector and level badge.

Tinted pieces are drawn white so that the tint gives the colour; the tab faces keep saturated
centres so that a grayscale tab is told from a coloured one.

Usage: /usr/bin/python3 tools/artgen/screens_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, text, vertical_gradient  # noqa: E402

OUTLINE = (0.08, 0.06, 0.05)


def draw_frame(ctx, w, h, spec):
    """A white rounded outline, open in the middle."""
    width = spec.get("width", 6)
    rounded_rect(ctx, width / 2 + 1, width / 2 + 1, w - width - 2, h - width - 2, spec.get("radius", 18))
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(width)
    ctx.stroke()


def draw_glow(ctx, w, h, spec):
    """A soft white rounded block, strongest in the middle."""
    steps = 10
    for i in range(steps):
        inset = i * 2.5
        rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, max(4, 26 - inset))
        ctx.set_source_rgba(1, 1, 1, 0.11)
        ctx.fill()


def draw_well(ctx, w, h, spec):
    """The dim round bed an icon sits in."""
    ctx.arc(w / 2, h / 2, min(w, h) / 2 - 4, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.22)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.set_line_width(2)
    ctx.stroke()


def pictogram(ctx, kind, cx, cy, s):
    ctx.set_line_width(s * 0.09)
    if kind == "armor":
        ctx.move_to(cx - s * 0.4, cy - s * 0.35)
        ctx.line_to(cx + s * 0.4, cy - s * 0.35)
        ctx.line_to(cx + s * 0.3, cy + s * 0.4)
        ctx.line_to(cx - s * 0.3, cy + s * 0.4)
        ctx.close_path()
    elif kind == "ring":
        ctx.arc(cx, cy + s * 0.08, s * 0.3, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.arc(cx, cy + s * 0.08, s * 0.18, 0, 2 * math.pi)
        ctx.set_fill_rule(1)
    elif kind == "amulet":
        ctx.move_to(cx - s * 0.3, cy - s * 0.4)
        ctx.line_to(cx, cy)
        ctx.line_to(cx + s * 0.3, cy - s * 0.4)
        ctx.stroke()
        ctx.arc(cx, cy + s * 0.15, s * 0.2, 0, 2 * math.pi)
    elif kind == "crossbow":
        ctx.rectangle(cx - s * 0.05, cy - s * 0.4, s * 0.1, s * 0.8)
        ctx.fill()
        ctx.move_to(cx - s * 0.42, cy + s * 0.1)
        ctx.curve_to(cx - s * 0.2, cy - s * 0.3, cx + s * 0.2, cy - s * 0.3, cx + s * 0.42, cy + s * 0.1)
        ctx.stroke()
        return
    elif kind == "axe":
        ctx.rectangle(cx - s * 0.04, cy - s * 0.42, s * 0.08, s * 0.84)
        ctx.fill()
        ctx.move_to(cx, cy - s * 0.38)
        ctx.curve_to(cx + s * 0.5, cy - s * 0.4, cx + s * 0.5, cy + s * 0.1, cx, cy + s * 0.05)
        ctx.close_path()
    elif kind == "staff":
        ctx.rectangle(cx - s * 0.04, cy - s * 0.2, s * 0.08, s * 0.62)
        ctx.fill()
        ctx.arc(cx, cy - s * 0.28, s * 0.16, 0, 2 * math.pi)
    elif kind == "weapon":
        ctx.move_to(cx - s * 0.32, cy + s * 0.36)
        ctx.line_to(cx + s * 0.3, cy - s * 0.3)
        ctx.stroke()
        ctx.move_to(cx - s * 0.18, cy + s * 0.05)
        ctx.line_to(cx + s * 0.02, cy + s * 0.25)
        ctx.stroke()
        return
    else:  # misc: a flask
        ctx.rectangle(cx - s * 0.08, cy - s * 0.42, s * 0.16, s * 0.2)
        ctx.fill()
        ctx.arc(cx, cy + s * 0.1, s * 0.3, 0, 2 * math.pi)
    ctx.fill()


def draw_tab(ctx, w, h, spec):
    colour = rgb(spec["color"])
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 16)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.3), shade(colour, 0.8)), OUTLINE, 3)
    ctx.set_source_rgba(1, 1, 1, 0.92)
    pictogram(ctx, spec["kind"], w / 2, h / 2, min(w, h) * 0.7)


def draw_slot(ctx, w, h, spec):
    """An empty slot's outline picture: the kind's pictogram in light gray on nothing."""
    ctx.set_source_rgba(0.85, 0.85, 0.85, 1)
    pictogram(ctx, spec["kind"], w / 2, h / 2, min(w, h) * 0.8)


def draw_drag_back(ctx, w, h, spec):
    ctx.arc(w / 2, h / 2, min(w, h) / 2 - 1, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.92, 0.6, 1)
    ctx.fill()


def draw_connector(ctx, w, h, spec):
    """A horizontal bar, its length along x; bright core on a dark rim."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgb(*rgb("#3a2410"))
    ctx.fill()
    ctx.rectangle(0, h * 0.25, w, h * 0.5)
    ctx.set_source_rgb(*rgb("#f0c050"))
    ctx.fill()


def draw_badge(ctx, w, h, spec):
    ctx.arc(w / 2, h / 2, min(w, h) / 2 - 2, 0, 2 * math.pi)
    fill_and_outline(ctx, rgb("#2c5aa0"), OUTLINE, 3)


artgen.STYLES.update({
    "frame": draw_frame, "glow": draw_glow, "well": draw_well, "tab": draw_tab, "slot": draw_slot,
    "drag_back": draw_drag_back, "connector": draw_connector, "badge": draw_badge,
})

S = "LayoutImages/Shop/"
I = "LayoutImages/Inventory/"
K = "LayoutImages/Spells Scene/"

TABS = [("Misc", "misc", "#c0392b"), ("Armor", "armor", "#2e7dc0"), ("Rings", "ring", "#d4a017"),
        ("Amulets", "amulet", "#8e44ad"), ("Crossbows", "crossbow", "#27ae60"), ("Axes", "axe", "#d35400"),
        ("Staves", "staff", "#16a085")]
SLOTS = ["weapon", "armor", "ring", "amulet", "potion"]

IMAGES = [
    {"path": S + "cell_back.png", "size": [160, 200], "style": "panel", "color": "#5a4632", "outline": 3},
    {"path": S + "cell_border.png", "size": [168, 208], "style": "frame", "width": 6},
    {"path": S + "cell_shadow.png", "size": [184, 224], "style": "glow"},
    {"path": S + "icon_well.png", "size": [120, 120], "style": "well"},
    {"path": S + "buy_button.png", "size": [160, 52], "style": "button", "color": "#3f9b4f"},
    {"path": S + "pad.png", "size": [560, 230], "style": "panel", "color": "#c9b48a"},
    {"path": S + "row_back.png", "size": [980, 230], "style": "panel", "color": "#2a2438", "outline": 3},
    {"path": S + "dialog_pad.png", "size": [520, 380], "style": "panel", "color": "#5b3f26"},
    {"path": I + "back_drag.png", "size": [16, 16], "style": "drag_back"},
    {"path": I + "info_button.png", "size": [56, 56], "style": "badge"},
    {"path": I + "grid_back.png", "size": [540, 440], "style": "panel", "color": "#2a2438", "outline": 3},
    {"path": K + "connector.png", "size": [64, 10], "style": "connector"},
    {"path": K + "badge.png", "size": [40, 40], "style": "badge"},
    # A skill button's selection frame, just around its 96-point cell at scale 1.
    {"path": K + "selection.png", "size": [108, 108], "style": "frame", "width": 5, "radius": 16},
] + [{"path": S + "tab_" + name + ".png", "size": [110, 80], "style": "tab", "kind": kind, "color": colour}
     for name, kind, colour in TABS]

SHEETS = [
    {"path": "LayoutImages/Inventory", "cell": [96, 96], "columns": 4, "frames": [
        {"name": "Slot/" + kind, "style": "slot", "kind": kind} for kind in SLOTS]},
]


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for entry in IMAGES:
        artgen.build_image(root, entry)
    for entry in SHEETS:
        artgen.build_sheet(root, entry)


if __name__ == "__main__":
    main(sys.argv[1:])
