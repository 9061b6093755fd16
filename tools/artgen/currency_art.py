#!/usr/bin/python3
"""Draws the money displays' and the currency screen's placeholder art: the currency icons
"LayoutImages/Common/Coins.png", "Gems.png" and "Keys.png", the launch sheet "LayoutImages/MoneyPack"
(the reward tiles' "MoneyPack/key" frame), the button faces, the sound and music switch icons,
the offer pads with their rounded stencil, and the chest.

Faces that screen checks probe keep a flat centre colour: the coin's (236, 178, 40), the gem's
(52, 112, 220), the key's (150, 156, 170) and the "Take" face's white, which the disabled tint turns (90, 90, 90).

Usage: /usr/bin/python3 tools/artgen/currency_art.py [GameResources directory]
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


def flat(colour):
    return tuple(c / 255.0 for c in colour)


def draw_coin(ctx, w, h, spec):
    r = min(w, h) / 2 - 3
    ctx.arc(w / 2, h / 2, r, 0, 2 * math.pi)
    fill_and_outline(ctx, shade(flat((236, 178, 40)), 0.75), OUTLINE, 3)
    ctx.arc(w / 2, h / 2, r * 0.72, 0, 2 * math.pi)
    ctx.set_source_rgb(*flat((236, 178, 40)))
    ctx.fill()
    # A stamped crown mark off the centre, so that the centre stays flat.
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.arc(w / 2 - r * 0.4, h / 2 - r * 0.4, r * 0.16, 0, 2 * math.pi)
    ctx.fill()


def draw_gem(ctx, w, h, spec):
    cx, cy = w / 2, h / 2
    ctx.move_to(cx, 4)
    ctx.line_to(w - 5, cy - h * 0.12)
    ctx.line_to(cx, h - 4)
    ctx.line_to(5, cy - h * 0.12)
    ctx.close_path()
    fill_and_outline(ctx, flat((52, 112, 220)), OUTLINE, 3)
    ctx.move_to(cx, 8)
    ctx.line_to(cx + w * 0.18, cy - h * 0.14)
    ctx.line_to(cx - w * 0.18, cy - h * 0.14)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.4)
    ctx.fill()


def draw_key(ctx, w, h, spec):
    colour = flat((150, 156, 170))
    r = h * 0.26
    ctx.arc(w * 0.34, h / 2, r, 0, 2 * math.pi)
    ctx.rectangle(w * 0.34, h / 2 - h * 0.09, w * 0.58, h * 0.18)
    ctx.rectangle(w * 0.74, h / 2 + h * 0.05, w * 0.08, h * 0.2)
    ctx.rectangle(w * 0.84, h / 2 + h * 0.05, w * 0.08, h * 0.14)
    fill_and_outline(ctx, colour, OUTLINE, 3)
    ctx.arc(w * 0.26, h / 2, r * 0.35, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()


def draw_face(ctx, w, h, spec):
    """A flat button face with a dark outline and a soft lower shadow band."""
    colour = flat(spec["flat"])
    rounded_rect(ctx, 2, 2, w - 4, h - 4, h * 0.3)
    fill_and_outline(ctx, colour, shade(colour, 0.3), 3)
    rounded_rect(ctx, 6, h * 0.72, w - 12, h * 0.2, h * 0.1)
    ctx.set_source_rgba(0, 0, 0, 0.12)
    ctx.fill()
    if spec.get("label"):
        text(ctx, spec["label"], w / 2, h / 2, h * 0.6, max_width=w * 0.7)


def draw_switch(ctx, w, h, spec):
    on = spec["on"]
    colour = rgb("#3f9a4f" if on else "#9a3f3f")
    ctx.arc(w / 2, h / 2, min(w, h) / 2 - 3, 0, 2 * math.pi)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.3), shade(colour, 0.7)), OUTLINE, 3)
    ctx.set_source_rgb(1, 1, 1)
    if spec["kind"] == "music":
        # A quaver: head and stem.
        ctx.arc(w * 0.42, h * 0.66, w * 0.12, 0, 2 * math.pi)
        ctx.fill()
        ctx.rectangle(w * 0.5, h * 0.24, w * 0.06, h * 0.44)
        ctx.fill()
        ctx.move_to(w * 0.56, h * 0.24)
        ctx.line_to(w * 0.72, h * 0.36)
        ctx.line_to(w * 0.56, h * 0.36)
        ctx.close_path()
        ctx.fill()
    else:
        # A speaker: box and cone.
        ctx.rectangle(w * 0.24, h * 0.4, w * 0.14, h * 0.2)
        ctx.move_to(w * 0.38, h * 0.4)
        ctx.line_to(w * 0.56, h * 0.26)
        ctx.line_to(w * 0.56, h * 0.74)
        ctx.line_to(w * 0.38, h * 0.6)
        ctx.close_path()
        ctx.fill()
    if not on:
        ctx.set_line_width(w * 0.08)
        ctx.move_to(w * 0.24, h * 0.24)
        ctx.line_to(w * 0.76, h * 0.76)
        ctx.stroke()


def draw_stencil(ctx, w, h, spec):
    rounded_rect(ctx, 0, 0, w, h, spec.get("radius", 24))
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def draw_chest(ctx, w, h, spec):
    wood = rgb("#7a4a22")
    rounded_rect(ctx, 6, h * 0.38, w - 12, h * 0.56, 8)
    fill_and_outline(ctx, vertical_gradient(h * 0.38, h, shade(wood, 1.2), shade(wood, 0.7)), OUTLINE, 3)
    ctx.move_to(6, h * 0.4)
    ctx.curve_to(6, h * 0.05, w - 6, h * 0.05, w - 6, h * 0.4)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(0, h * 0.4, shade(wood, 1.4), shade(wood, 0.9)), OUTLINE, 3)
    ctx.rectangle(w / 2 - 9, h * 0.34, 18, 22)
    fill_and_outline(ctx, rgb("#e0b040"), OUTLINE, 2)
    for x in (w * 0.22, w * 0.78):
        ctx.rectangle(x - 5, h * 0.16, 10, h * 0.78)
        fill_and_outline(ctx, rgb("#c89b2e"), OUTLINE, 2)


artgen.STYLES.update({
    "coin": draw_coin, "gem": draw_gem, "key": draw_key, "face": draw_face, "switch": draw_switch,
    "round_stencil": draw_stencil, "chest": draw_chest,
})

C = "LayoutImages/Common/"
U = "LayoutImages/Currency/"

IMAGES = [
    {"path": C + "Coins.png", "size": [48, 48], "style": "coin"},
    {"path": C + "Gems.png", "size": [48, 48], "style": "gem"},
    {"path": C + "Keys.png", "size": [48, 48], "style": "key"},
    {"path": U + "take_button.png", "size": [190, 52], "style": "face", "flat": (255, 255, 255)},
    {"path": U + "back_button.png", "size": [180, 60], "style": "face", "flat": (200, 146, 46)},
    {"path": U + "store_button.png", "size": [200, 64], "style": "face", "flat": (70, 150, 90)},
    {"path": U + "add_more.png", "size": [36, 36], "style": "face", "flat": (70, 150, 90), "label": "+"},
    {"path": U + "sound_on.png", "size": [56, 56], "style": "switch", "kind": "sound", "on": True},
    {"path": U + "sound_off.png", "size": [56, 56], "style": "switch", "kind": "sound", "on": False},
    {"path": U + "music_on.png", "size": [56, 56], "style": "switch", "kind": "music", "on": True},
    {"path": U + "music_off.png", "size": [56, 56], "style": "switch", "kind": "music", "on": False},
    {"path": U + "offer_pad.png", "size": [300, 250], "style": "panel", "color": "#c9b48a"},
    {"path": U + "gift_pad.png", "size": [420, 250], "style": "panel", "color": "#d8bf86"},
    {"path": U + "money_back.png", "size": [170, 52], "style": "panel", "color": "#2a2438", "outline": 3},
    {"path": U + "offers_stencil.png", "size": [960, 270], "style": "round_stencil", "radius": 28},
    {"path": U + "chest.png", "size": [120, 100], "style": "chest"},
]

SHEETS = [
    {"path": "LayoutImages/MoneyPack", "cell": [48, 48], "columns": 1, "frames": [
        {"name": "MoneyPack/key", "style": "key"}]},
]


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for entry in IMAGES:
        artgen.build_image(root, entry)
    for entry in SHEETS:
        artgen.build_sheet(root, entry)


if __name__ == "__main__":
    main(sys.argv[1:])
