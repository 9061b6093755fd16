#!/usr/bin/python3
"""Draws the story quests' pictures into "LayoutImages/Quest/": one portrait per speaker (the
captain, the scout, the merchant, the elder and the three heroes), the plate that carries a
speaker's translated name (the quest layout writes the name on it), the speech panel, the village
background and the tutorials' tap indicator.

Usage: /usr/bin/python3 tools/artgen/quest_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, vertical_gradient  # noqa: E402

Q = "LayoutImages/Quest/"
OUTLINE = (0.08, 0.06, 0.05)
PORTRAIT = (300, 380)
# Where the name plate lies over a portrait: 0.7 of its width, 0.12 of its height, centred 0.1 of
# its height above its foot (tools/layoutgen/quest_layouts.py places it there).
NAME_PLATE = (210, 46)

# name: (cloak, skin, hat colour or None)
SPEAKERS = {
    "Captain": ("#7a1f1f", "#e8b996", "#c9a227"),
    "Scout": ("#3f5a2a", "#d9a27c", None),
    "Merchant": ("#6b4a8a", "#e0b48e", "#d08a2c"),
    "Elder": ("#5c5c66", "#d8b39a", None),
    "Witcher": ("#2e3b4e", "#e3b08b", "#3a2a1a"),
    "Gnome": ("#8a5a1f", "#eab38c", "#b8322a"),
    "Wizard": ("#2b3f8a", "#e6bb98", "#2b3f8a"),
}


def draw_portrait(ctx, w, h, spec):
    cloak, skin, hat = rgb(spec["cloak"]), rgb(spec["skin"]), spec["hat"]
    # Shoulders: a rounded cloak filling the lower half.
    ctx.move_to(w * 0.06, h)
    ctx.curve_to(w * 0.06, h * 0.62, w * 0.3, h * 0.55, w * 0.5, h * 0.55)
    ctx.curve_to(w * 0.7, h * 0.55, w * 0.94, h * 0.62, w * 0.94, h)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(h * 0.55, h, shade(cloak, 1.25), shade(cloak, 0.7)), OUTLINE, 4)
    # Head.
    ctx.save()
    ctx.translate(w * 0.5, h * 0.38)
    ctx.scale(1, 1.15)
    ctx.arc(0, 0, w * 0.2, 0, 2 * math.pi)
    ctx.restore()
    fill_and_outline(ctx, vertical_gradient(h * 0.15, h * 0.6, shade(skin, 1.1), shade(skin, 0.8)), OUTLINE, 4)
    # Eyes.
    for x in (0.42, 0.58):
        ctx.arc(w * x, h * 0.37, w * 0.02, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
    if hat:
        colour = rgb(hat)
        ctx.move_to(w * 0.24, h * 0.27)
        ctx.curve_to(w * 0.3, h * 0.12, w * 0.7, h * 0.12, w * 0.76, h * 0.27)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(h * 0.1, h * 0.28, shade(colour, 1.3), colour), OUTLINE, 3)


def draw_name_plate(ctx, w, h, spec):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 10)
    fill_and_outline(ctx, vertical_gradient(0, h, rgb("#f3e2b0"), rgb("#c9a86a")), OUTLINE, 3)


def draw_speech_panel(ctx, w, h, spec):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 22)
    fill_and_outline(ctx, vertical_gradient(0, h, rgb("#f6ecd0"), rgb("#dcc79a")), rgb("#6b4a22"), 6)
    rounded_rect(ctx, 16, 16, w - 32, h - 32, 14)
    ctx.set_source_rgba(0.42, 0.29, 0.13, 0.5)
    ctx.set_line_width(2)
    ctx.stroke()


def draw_village(ctx, w, h, spec):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h * 0.6, rgb("#7fb2e0"), rgb("#f0d9a8")))
    ctx.fill()
    ctx.rectangle(0, h * 0.6, w, h * 0.4)
    ctx.set_source(vertical_gradient(h * 0.6, h, rgb("#6f9a45"), rgb("#3e5e27")))
    ctx.fill()
    for i, x in enumerate([0.08, 0.27, 0.5, 0.7, 0.88]):
        bw, bh = w * 0.13, h * (0.16 + 0.03 * (i % 2))
        bx, by = w * x - bw / 2, h * 0.62 - bh
        ctx.rectangle(bx, by, bw, bh)
        fill_and_outline(ctx, vertical_gradient(by, by + bh, rgb("#c9a074"), rgb("#8f6a45")), OUTLINE, 3)
        ctx.move_to(bx - bw * 0.1, by)
        ctx.line_to(bx + bw / 2, by - bh * 0.6)
        ctx.line_to(bx + bw * 1.1, by)
        ctx.close_path()
        fill_and_outline(ctx, rgb("#8a3a22"), OUTLINE, 3)
        ctx.rectangle(bx + bw * 0.4, by + bh * 0.45, bw * 0.2, bh * 0.55)
        fill_and_outline(ctx, rgb("#4a2c16"), OUTLINE, 2)


def draw_tap_indicator(ctx, w, h, spec):
    cx, cy = w / 2, h / 2
    for radius, alpha in ((0.46, 0.25), (0.34, 0.5)):
        ctx.arc(cx, cy, w * radius, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 0.9, 0.35, alpha)
        ctx.fill()
    ctx.arc(cx, cy, w * 0.22, 0, 2 * math.pi)
    fill_and_outline(ctx, vertical_gradient(cy - w * 0.22, cy + w * 0.22, rgb("#fff3b0"), rgb("#e8b21f")), OUTLINE, 3)


artgen.STYLES.update({"portrait": draw_portrait, "name_plate": draw_name_plate, "speech_panel": draw_speech_panel,
                      "village": draw_village, "tap_indicator": draw_tap_indicator})


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for name, (cloak, skin, hat) in SPEAKERS.items():
        spec = {"style": "portrait", "cloak": cloak, "skin": skin, "hat": hat}
        artgen.save(artgen.render(PORTRAIT[0], PORTRAIT[1], [(0, 0, PORTRAIT[0], PORTRAIT[1], spec)]),
                    os.path.join(root, Q + name + ".png"))
    for name, style, (w, h) in [("name_plate.png", "name_plate", NAME_PLATE),
                                ("speech_panel.png", "speech_panel", (900, 260)),
                                ("village.jpg", "village", (1024, 768)),
                                ("tap_indicator.png", "tap_indicator", (120, 120))]:
        artgen.save(artgen.render(w, h, [(0, 0, w, h, {"style": style})]), os.path.join(root, Q + name))


if __name__ == "__main__":
    main(sys.argv[1:])
