#!/usr/bin/python3
"""Draws the battle's placeholder art: the cave, forest and cemetery battlefields, the wall parts
and their cracks,
the "Game Scene" sheet (status bars, portraits, battle buttons, runes) and the common ground-mark
atlas "Images/Common".

Usage: /usr/bin/python3 tools/artgen/battle_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artgen  # noqa: E402
import hero_art  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, text, vertical_gradient  # noqa: E402

# The slant of the field's depth direction: a front leans one point right per 6.3137507 up.
SLANT = 1 / 6.3137507


def draw_cave_back(ctx, w, h, look):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h, (0.05, 0.05, 0.09), (0.22, 0.18, 0.2)))
    ctx.fill()
    # Stalactites hanging from the roof, by a fixed rule so that rebuilds are identical.
    for i in range(18):
        x = (i * 131 % 97) / 97.0 * w
        length = h * (0.08 + (i * 37 % 11) / 11.0 * 0.14)
        width = w * 0.02 + (i % 4) * 6
        ctx.move_to(x - width, 0)
        ctx.line_to(x + width, 0)
        ctx.line_to(x + width * 0.15, length)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(0, length, (0.2, 0.18, 0.22), (0.1, 0.09, 0.11)), (0.04, 0.03, 0.05), 2)
    # Far rock pillars and a glow from the cave mouth on the right.
    for i in range(6):
        x = w * (0.15 + i * 0.16)
        ctx.rectangle(x, h * 0.25, w * 0.035, h * 0.75)
    ctx.set_source_rgba(0, 0, 0, 0.3)
    ctx.fill()
    glow = cairo.RadialGradient(w, h * 0.4, 10, w, h * 0.4, w * 0.5)
    glow.add_color_stop_rgba(0, 0.55, 0.75, 0.9, 0.45)
    glow.add_color_stop_rgba(1, 0.55, 0.75, 0.9, 0)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(glow)
    ctx.fill()


def far_edge(ctx, w, h, corner, steps, height):
    # The floor's far edge is uneven: a field's stencil and ground share its outline, `height(step)`
    # points below the picture's top at each of `steps` equal steps across.
    ctx.move_to(0, h)
    ctx.line_to(0, corner)
    for step in range(steps + 1):
        ctx.line_to(w * step / float(steps), height(step))
    ctx.line_to(w, h)
    ctx.close_path()


def ground_outline(ctx, w, h):
    far_edge(ctx, w, h, 10, 32, lambda step: 6 + 6 * math.sin(step * 1.3) + 4 * math.sin(step * 0.41))


def draw_cave_ground(ctx, w, h, look):
    ground_outline(ctx, w, h)
    ctx.set_source(vertical_gradient(0, h, (0.3, 0.26, 0.24), (0.46, 0.4, 0.34)))
    ctx.fill()
    # Pebbles, and faint lane seams every sixth of the height, leaning like the field's depth.
    for i in range(160):
        x = (i * 173 % 199) / 199.0 * w
        y = 20 + (i * 89 % 101) / 101.0 * (h - 30)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(3 + i % 5, 2 + i % 3)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(0.15, 0.12, 0.1, 0.35)
        ctx.fill()
    lane_seams(ctx, w, h, 0.06)


def forest_outline(ctx, w, h):
    # The grass ends at a hedge of bushes: a row of round tops along the far edge.
    far_edge(ctx, w, h, 14, 40, lambda step: 12 + 7 * abs(math.sin(step * 0.9)) + 3 * math.sin(step * 0.37))


def cemetery_outline(ctx, w, h):
    # Trodden earth up to a low, gently rolling rise.
    far_edge(ctx, w, h, 8, 24, lambda step: 8 + 5 * math.sin(step * 0.7) + 3 * math.sin(step * 1.9))


OUTLINES = {"cave": ground_outline, "forest": forest_outline, "cemetery": cemetery_outline}


def outlined_ground(ctx, w, h, outline, far, near, edge):
    # The ground's shape filled from its far colour to its near one, its far edge drawn.
    outline(ctx, w, h)
    ctx.set_source(vertical_gradient(0, h, far, near))
    ctx.fill_preserve()
    ctx.set_source_rgb(*edge)
    ctx.set_line_width(3)
    ctx.stroke()


def lane_seams(ctx, w, h, alpha):
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.set_line_width(2)
    for lane in range(1, 6):
        y = h - lane * h / 6.0
        ctx.move_to(0, y)
        ctx.line_to(w, y)
    ctx.stroke()


def draw_tree(ctx, x, base, height, colour):
    # A fir: a trunk and three stacked, outlined tiers.
    ctx.rectangle(x - height * 0.04, base - height * 0.25, height * 0.08, height * 0.25)
    fill_and_outline(ctx, (0.22, 0.14, 0.08), (0.08, 0.05, 0.03), 1.5)
    for tier in range(3):
        top = base - height * (0.45 + tier * 0.22)
        half = height * (0.3 - tier * 0.07)
        ctx.move_to(x - half, base - height * (0.15 + tier * 0.22))
        ctx.line_to(x + half, base - height * (0.15 + tier * 0.22))
        ctx.line_to(x, top - height * 0.1)
        ctx.close_path()
        fill_and_outline(ctx, vertical_gradient(top, base, shade(colour, 1.25), shade(colour, 0.7)),
                         shade(colour, 0.35), 2)


def draw_forest_back(ctx, w, h, look):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h * 0.4, (0.55, 0.76, 0.9), (0.86, 0.9, 0.78)))
    ctx.fill()
    # Two rows of firs: the far row pale and small, the near row darker and taller.
    for row, (count, height, colour, base) in enumerate(((14, 120, (0.42, 0.58, 0.5), 0.2),
                                                         (11, 170, (0.2, 0.42, 0.24), 0.235))):
        for i in range(count):
            x = (i + 0.5 + 0.3 * math.sin(i * 2.3 + row)) * w / count
            draw_tree(ctx, x, h * base + 6 * math.sin(i * 1.7), height * (0.85 + 0.3 * ((i * 7 + row) % 5) / 5.0),
                      colour)
    # Sunlight through the trees from the right, where the monsters come from.
    glow = cairo.RadialGradient(w * 0.95, h * 0.05, 10, w * 0.95, h * 0.05, w * 0.6)
    glow.add_color_stop_rgba(0, 1, 0.95, 0.7, 0.5)
    glow.add_color_stop_rgba(1, 1, 0.95, 0.7, 0)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(glow)
    ctx.fill()


def draw_forest_ground(ctx, w, h, look):
    outlined_ground(ctx, w, h, forest_outline, (0.28, 0.46, 0.2), (0.42, 0.6, 0.26), (0.12, 0.24, 0.1))
    # A trodden dirt track along each line, tufts of grass and a few flowers, by fixed rules.
    for lane in range(6):
        y = h - (lane + 0.5) * h / 6.0
        ctx.save()
        ctx.translate(0, y)
        ctx.scale(1, 0.18)
        ctx.rectangle(0, -h / 12.0, w, h / 6.0)
        ctx.restore()
        ctx.set_source_rgba(0.45, 0.35, 0.2, 0.22)
        ctx.fill()
    for i in range(220):
        x = (i * 173 % 211) / 211.0 * w
        y = 28 + (i * 97 % 103) / 103.0 * (h - 36)
        ctx.move_to(x - 4, y)
        ctx.line_to(x - 1, y - 7 - i % 4)
        ctx.line_to(x + 1, y)
        ctx.line_to(x + 4, y - 6 - i % 3)
        ctx.line_to(x + 5, y)
        ctx.set_source_rgba(0.12, 0.3, 0.1, 0.55)
        ctx.fill()
    for i in range(40):
        x = (i * 59 % 67) / 67.0 * w
        y = 40 + (i * 41 % 43) / 43.0 * (h - 50)
        ctx.arc(x, y, 2.5, 0, 2 * math.pi)
        ctx.set_source_rgb(*((0.95, 0.9, 0.4) if i % 3 else (0.95, 0.95, 0.95)))
        ctx.fill()
    lane_seams(ctx, w, h, 0.05)


def draw_tombstone(ctx, x, base, size, tilt):
    ctx.save()
    ctx.translate(x, base)
    ctx.rotate(tilt)
    ctx.move_to(-size * 0.35, 0)
    ctx.line_to(-size * 0.35, -size * 0.7)
    ctx.arc(0, -size * 0.7, size * 0.35, math.pi, 0)
    ctx.line_to(size * 0.35, 0)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(-size, 0, (0.55, 0.55, 0.6), (0.3, 0.3, 0.36)), (0.1, 0.1, 0.14), 2)
    ctx.move_to(0, -size * 0.8)
    ctx.line_to(0, -size * 0.45)
    ctx.move_to(-size * 0.12, -size * 0.68)
    ctx.line_to(size * 0.12, -size * 0.68)
    ctx.set_source_rgba(0.1, 0.1, 0.14, 0.8)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()


def draw_cemetery_back(ctx, w, h, look):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h * 0.3, (0.1, 0.08, 0.2), (0.36, 0.28, 0.42)))
    ctx.fill()
    # The moon with its halo, a church on the hill, bare trees and a row of stones.
    halo = cairo.RadialGradient(w * 0.8, h * 0.09, 20, w * 0.8, h * 0.09, 150)
    halo.add_color_stop_rgba(0, 0.95, 0.95, 0.8, 0.45)
    halo.add_color_stop_rgba(1, 0.95, 0.95, 0.8, 0)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(halo)
    ctx.fill()
    ctx.arc(w * 0.8, h * 0.09, 34, 0, 2 * math.pi)
    fill_and_outline(ctx, (0.96, 0.94, 0.8), (0.7, 0.68, 0.55), 2)
    ctx.move_to(0, h * 0.24)
    for step in range(17):
        ctx.line_to(w * step / 16.0, h * (0.2 - 0.03 * math.sin(step * 0.5)))
    ctx.line_to(w, h * 0.3)
    ctx.line_to(0, h * 0.3)
    ctx.close_path()
    ctx.set_source_rgb(0.14, 0.12, 0.2)
    ctx.fill()
    church_x, church_base = w * 0.42, h * 0.17
    ctx.rectangle(church_x - 50, church_base - 50, 100, 50)
    ctx.rectangle(church_x + 20, church_base - 110, 26, 110)
    ctx.set_source_rgb(0.08, 0.07, 0.12)
    ctx.fill()
    ctx.move_to(church_x - 58, church_base - 50)
    ctx.line_to(church_x, church_base - 85)
    ctx.line_to(church_x + 58, church_base - 50)
    ctx.move_to(church_x + 14, church_base - 110)
    ctx.line_to(church_x + 33, church_base - 150)
    ctx.line_to(church_x + 52, church_base - 110)
    ctx.fill()
    ctx.rectangle(church_x - 8, church_base - 38, 16, 22)
    ctx.set_source_rgb(0.9, 0.75, 0.35)
    ctx.fill()
    ctx.set_source_rgb(0.06, 0.05, 0.08)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i, x in enumerate((0.08, 0.24, 0.62, 0.93)):
        base = h * 0.26
        ctx.set_line_width(9)
        ctx.move_to(w * x, base)
        ctx.line_to(w * x + 6, base - 120)
        ctx.stroke()
        ctx.set_line_width(4)
        for branch in range(4):
            y = base - 60 - branch * 18
            side = 1 if (branch + i) % 2 else -1
            ctx.move_to(w * x + 3, y)
            ctx.line_to(w * x + 3 + side * (40 - branch * 6), y - 25)
        ctx.stroke()
    for i in range(12):
        draw_tombstone(ctx, (i + 0.5) * w / 12 + 10 * math.sin(i * 3.1), h * 0.262, 30 + (i * 7) % 14,
                       0.12 * math.sin(i * 2.2))


def draw_cemetery_ground(ctx, w, h, look):
    outlined_ground(ctx, w, h, cemetery_outline, (0.22, 0.24, 0.2), (0.36, 0.34, 0.28), (0.08, 0.09, 0.07))
    # Grave mounds and flat slabs between the lines, then moss and gravel, by fixed rules.
    for i in range(14):
        x = 380 + (i * 263 % 601) / 601.0 * (w - 420)
        y = 40 + (i * 151 % 157) / 157.0 * (h - 80)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(46, 12)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        fill_and_outline(ctx, (0.3, 0.26, 0.2) if i % 2 else (0.42, 0.42, 0.44), (0.14, 0.12, 0.1), 1.5)
    for i in range(180):
        x = (i * 173 % 199) / 199.0 * w
        y = 16 + (i * 89 % 101) / 101.0 * (h - 24)
        ctx.arc(x, y, 1 + i % 3, 0, 2 * math.pi)
        ctx.set_source_rgba(*(((0.2, 0.3, 0.16) if i % 2 else (0.5, 0.48, 0.44)) + (0.5,)))
        ctx.fill()
    lane_seams(ctx, w, h, 0.05)


def draw_stencil(ctx, w, h, look):
    OUTLINES[look.get("edge", "cave")](ctx, w, h)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def draw_wall_part(ctx, w, h, look):
    # A block of stone leaning right with the field's slant; the bottom left corner is the foot.
    lean = h * SLANT
    body = w - lean
    ctx.move_to(0, h)
    ctx.line_to(body, h)
    ctx.line_to(w, 0)
    ctx.line_to(lean, 0)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(0, h, (0.62, 0.58, 0.52), (0.36, 0.33, 0.3)), (0.12, 0.1, 0.09), 4)
    ctx.set_source_rgba(0, 0, 0, 0.3)
    ctx.set_line_width(2)
    rows = 5
    for row in range(1, rows):
        y = h * row / rows
        shift = (h - y) * SLANT
        ctx.move_to(shift + 2, y)
        ctx.line_to(shift + body - 2, y)
    for row in range(rows):
        y0, y1 = h * row / rows, h * (row + 1) / rows
        for column in range(1, 3):
            x = body * (column - 0.5 * (row % 2)) / 2.5
            ctx.move_to(x + (h - y0) * SLANT, y0)
            ctx.line_to(x + (h - y1) * SLANT, y1)
    ctx.stroke()
    # Battlements on the top part.
    if look.get("top"):
        for i in range(3):
            ctx.rectangle(lean + 6 + i * body / 3, 0, body / 5, 10)
        ctx.set_source_rgba(0, 0, 0, 0.25)
        ctx.fill()


def draw_crack(ctx, w, h, look):
    # White so that the game can tint it; thick dark-edged strokes read on any stone.
    paths = [[(0.5, 0.02), (0.42, 0.25), (0.58, 0.45), (0.4, 0.7), (0.55, 0.98)],
             [(0.42, 0.25), (0.15, 0.35), (0.05, 0.5)],
             [(0.58, 0.45), (0.85, 0.55), (0.95, 0.75)],
             [(0.4, 0.7), (0.2, 0.82)]]
    for width, colour in ((7, (0.1, 0.08, 0.08)), (3.5, (1, 1, 1))):
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for path in paths:
            ctx.move_to(path[0][0] * w, path[0][1] * h)
            for x, y in path[1:]:
                ctx.line_to(x * w, y * h)
        ctx.set_source_rgb(*colour)
        ctx.stroke()


def draw_heal_button(ctx, w, h, look):
    artgen.draw_orb(ctx, w, h, {"color": "#4fbf5a"})
    ctx.rectangle(w * 0.42, h * 0.22, w * 0.16, h * 0.56)
    ctx.rectangle(w * 0.22, h * 0.42, w * 0.56, h * 0.16)
    fill_and_outline(ctx, (1, 1, 1), (0.1, 0.3, 0.1), 2)


def draw_bar(ctx, w, h, look):
    colour = rgb(look.get("color", "#c03030"))
    rounded_rect(ctx, 1, 1, w - 2, h - 2, h * 0.4)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.5), shade(colour, 0.7)), shade(colour, 0.35), 2)
    rounded_rect(ctx, h * 0.3, h * 0.15, w - h * 0.6, h * 0.28, h * 0.14)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def draw_bar_back(ctx, w, h, look):
    rounded_rect(ctx, 1, 1, w - 2, h - 2, h * 0.4)
    fill_and_outline(ctx, vertical_gradient(0, h, (0.08, 0.07, 0.1), (0.22, 0.2, 0.24)), rgb(look.get("color", "#d9b45a")), 2)


def draw_status_portrait(ctx, w, h, look):
    # The status bar shows a hero's own face (hero_art.py) where there is one, without words: the
    # battle is played in every language.
    face = hero_art.look_of(look.get("label", ""))
    if face:
        hero_art.draw_hero_portrait(ctx, w, h, dict(face, band=False))
    else:
        draw_portrait(ctx, w, h, look)


def draw_portrait(ctx, w, h, look):
    colour = rgb(look.get("color", "#4f6fa8"))
    rounded_rect(ctx, 3, 3, w - 6, h - 6, w * 0.2)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.3), shade(colour, 0.5)), (0.95, 0.8, 0.4), 4)
    # A head and shoulders silhouette with the hero's initial.
    ctx.arc(w / 2, h * 0.4, w * 0.18, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.9, 0.75, 0.9)
    ctx.fill()
    ctx.move_to(w * 0.2, h * 0.92)
    ctx.curve_to(w * 0.25, h * 0.6, w * 0.75, h * 0.6, w * 0.8, h * 0.92)
    ctx.close_path()
    ctx.set_source_rgba(*shade(colour, 0.4), 0.9)
    ctx.fill()
    text(ctx, look["label"], w / 2, h * 0.83, h * 0.16)


def draw_pause(ctx, w, h, look):
    artgen.draw_orb(ctx, w, h, {"color": "#6a7fa8"})
    for x in (0.34, 0.54):
        ctx.rectangle(w * x, h * 0.28, w * 0.12, h * 0.44)
    fill_and_outline(ctx, (1, 1, 1), (0.1, 0.1, 0.2), 2)


def draw_rune(ctx, w, h, look):
    glow = cairo.RadialGradient(w / 2, h / 2, 2, w / 2, h / 2, w / 2)
    glow.add_color_stop_rgba(0, 0.5, 0.9, 1, 0.9)
    glow.add_color_stop_rgba(0.6, 0.3, 0.6, 1, 0.5)
    glow.add_color_stop_rgba(1, 0.2, 0.4, 1, 0)
    ctx.arc(w / 2, h / 2, w / 2, 0, 2 * math.pi)
    ctx.set_source(glow)
    ctx.fill()
    ctx.arc(w / 2, h / 2, w * 0.36, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    # Each rune has its own strokes, from a fixed table of polylines in a unit box.
    ctx.set_line_width(5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for path in look["strokes"]:
        ctx.move_to(w * (0.5 + path[0][0] * 0.5), h * (0.5 + path[0][1] * 0.5))
        for x, y in path[1:]:
            ctx.line_to(w * (0.5 + x * 0.5), h * (0.5 + y * 0.5))
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()


def draw_stain(ctx, w, h, look):
    colour = rgb(look.get("color", "#7a1010"))
    for i in range(7):
        a = i * 2.4
        r = min(w, h) * (0.12 + (i % 3) * 0.07)
        ctx.arc(w / 2 + math.cos(a) * w * 0.22, h / 2 + math.sin(a) * h * 0.22, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*colour, look.get("alpha", 0.8))
        ctx.fill()


artgen.STYLES.update({
    "cave_back": draw_cave_back, "cave_ground": draw_cave_ground, "stencil": draw_stencil,
    "forest_back": draw_forest_back, "forest_ground": draw_forest_ground,
    "cemetery_back": draw_cemetery_back, "cemetery_ground": draw_cemetery_ground,
    "wall_part": draw_wall_part, "crack": draw_crack, "heal_button": draw_heal_button,
    "bar": draw_bar, "bar_back": draw_bar_back, "portrait": draw_status_portrait, "pause": draw_pause,
    "rune": draw_rune, "stain": draw_stain,
})

RUNE_STROKES = [
    [[(-0.5, -0.5), (0, 0.5), (0.5, -0.5)]],
    [[(0, -0.6), (0, 0.6)], [(-0.4, -0.2), (0.4, 0.2)]],
    [[(-0.5, 0.5), (-0.5, -0.5), (0.5, 0.5), (0.5, -0.5)]],
    [[(-0.5, -0.3), (0.5, -0.3)], [(0, -0.3), (0, 0.6)], [(-0.3, 0.6), (0.3, 0.6)]],
    [[(-0.4, -0.5), (0.4, 0), (-0.4, 0.5)]],
    [[(0, -0.6), (0.5, 0), (0, 0.6), (-0.5, 0), (0, -0.6)]],
]

G = "LayoutImages/Game Scene/"
W = "LayoutImages/Wall/"
F = "LayoutImages/Battle Field/"

IMAGES = [
    {"path": F + "Cave/background.jpg", "size": [1024, 768], "style": "cave_back"},
    {"path": F + "Cave/ground.png", "size": [1024, 600], "style": "cave_ground"},
    {"path": F + "Cave/stencil.png", "size": [1024, 600], "style": "stencil"},
    {"path": F + "Forest/background.jpg", "size": [1024, 768], "style": "forest_back"},
    {"path": F + "Forest/ground.png", "size": [1024, 600], "style": "forest_ground"},
    {"path": F + "Forest/stencil.png", "size": [1024, 600], "style": "stencil", "edge": "forest"},
    {"path": F + "Cemetery/background.jpg", "size": [1024, 768], "style": "cemetery_back"},
    {"path": F + "Cemetery/ground.png", "size": [1024, 600], "style": "cemetery_ground"},
    {"path": F + "Cemetery/stencil.png", "size": [1024, 600], "style": "stencil", "edge": "cemetery"},
    {"path": W + "wall_part.png", "size": [152, 200], "style": "wall_part"},
    {"path": W + "wall_top.png", "size": [152, 200], "style": "wall_part", "top": True},
    {"path": W + "crack.png", "size": [90, 150], "style": "crack"},
    {"path": W + "heal_button.png", "size": [64, 64], "style": "heal_button"},
    {"path": "LayoutImages/Support/button_plain.png", "size": [200, 64], "style": "button", "color": "#4e8a3e"},
]

SHEETS = [
    {"path": "LayoutImages/Game Scene", "cell": [240, 120], "columns": 4, "frames": [
        {"name": G + "Witcher.png", "style": "portrait", "color": "#4f6fa8", "label": "Witcher"},
        {"name": G + "Gnome.png", "style": "portrait", "color": "#a8774f", "label": "Gnome"},
        {"name": G + "Wizard.png", "style": "portrait", "color": "#7a4fa8", "label": "Wizard"},
        {"name": G + "status_back.png", "style": "bar_back", "color": "#d9b45a"},
        {"name": G + "health.png", "style": "bar", "color": "#d03a2e"},
        {"name": G + "ammo.png", "style": "bar", "color": "#e0b030"},
        {"name": G + "monster_bar_back.png", "style": "bar_back", "color": "#202020"},
        {"name": G + "monster_bar.png", "style": "bar", "color": "#c02828"},
        {"name": G + "pause.png", "style": "pause"},
        {"name": G + "speed.png", "style": "button", "color": "#3f7f9a"},
        {"name": G + "dialog_button.png", "style": "button", "color": "#c8912e"},
        {"name": G + "timer_back.png", "style": "panel", "color": "#2a2438", "outline": 3},
        {"name": G + "dialog_pad.png", "style": "panel", "color": "#5b3f26"},
        {"name": G + "rune_pad.png", "style": "panel", "color": "#22304f"},
        {"name": G + "item_glow.png", "style": "orb", "color": "#f2d36b"},
    ] + [{"name": G + "rune_%d.png" % (i + 1), "style": "rune", "strokes": s} for i, s in enumerate(RUNE_STROKES)]},
    {"path": "Images/Common", "cell": [64, 64], "columns": 4, "frames": [
        {"name": "blood_1.png", "style": "stain"},
        {"name": "blood_2.png", "style": "stain", "color": "#5a0c0c"},
        {"name": "scorch.png", "style": "stain", "color": "#1a1410", "alpha": 0.7},
        {"name": "cast_mark.png", "style": "stain", "color": "#3060c0", "alpha": 0.6},
    ]},
]

# Cells of the sheet that are smaller than the cell: (width, height) per frame style.
CELL_SIZES = {"portrait": (110, 110), "bar_back": (240, 34), "bar": (232, 26), "pause": (72, 72),
              "button": (200, 64), "panel": (200, 60), "orb": (64, 64), "rune": (110, 110)}
PANEL_SIZES = {G + "dialog_pad.png": (240, 120), G + "rune_pad.png": (240, 120), G + "speed.png": (96, 56),
               G + "monster_bar_back.png": (80, 12), G + "monster_bar.png": (76, 8)}


def build_sheet(root, entry):
    # Frames keep their own sizes inside fixed cells, so the page stays one texture.
    cw, ch = entry["cell"]
    columns = entry["columns"]
    frames = entry["frames"]
    rows = (len(frames) + columns - 1) // columns
    padding = 2
    width, height = columns * (cw + padding), rows * (ch + padding)
    drawings, placed = [], []
    for index, frame in enumerate(frames):
        x, y = (index % columns) * (cw + padding), (index // columns) * (ch + padding)
        w, h = PANEL_SIZES.get(frame["name"], CELL_SIZES.get(frame["style"], (cw, ch)))
        w, h = min(w, cw), min(h, ch)
        drawings.append((x, y, w, h, frame))
        placed.append((frame["name"], (x, y, w, h)))
    base = os.path.join(root, entry["path"])
    artgen.save(artgen.render(width, height, drawings), base + ".png")
    artgen.write_sheet_plist(base + ".plist", os.path.basename(base) + ".png", (width, height), placed)


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for entry in IMAGES:
        artgen.build_image(root, entry)
    for entry in SHEETS:
        build_sheet(root, entry)


if __name__ == "__main__":
    main(sys.argv[1:])
