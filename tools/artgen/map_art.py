#!/usr/bin/python3
"""Draws the campaign's art: the painted chapter maps "LayoutImages/Map Parts/part_<n>.jpg" and
the chapter pages' backdrop, the "LayoutImages/Map" sheet (battle markers by state, their circle
and glow, path dots, the map frame's edge and corner pieces, the lock), the page and item frames,
the chapter thumbnails sheet "LayoutImages/MapParts" and the chapter intro's picture. The chapter layouts' marker positions
come from tools/layoutgen/map_layouts.py, so the painted road runs through them.

Usage: /usr/bin/python3 tools/artgen/map_art.py [GameResources directory]
Uses the drawing helpers of artgen.py (cairo and PIL, from apt).
"""
import math
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "layoutgen"))
import artgen  # noqa: E402
from artgen import fill_and_outline, rgb, rounded_rect, shade, text, vertical_gradient  # noqa: E402
from map_layouts import MAP_HEIGHT, MAPS  # noqa: E402

M = "LayoutImages/Map/"
DARK = (0.1, 0.07, 0.05)
GOLD = (0.86, 0.68, 0.26)
# Ground, forest and water colours of each chapter's land.
LANDS = {1: ("#6f9a4a", "#3f6a30", "#3f78a8"), 2: ("#8aa0a8", "#4f6470", "#2f5f8a"),
         3: ("#a8884a", "#6a5230", "#3f6a7a"), 4: ("#7a5a6a", "#4a3040", "#5a3a6a")}


def draw_map(ctx, w, h, spec):
    chapter = spec["chapter"]
    ground, forest, water = (rgb(c) for c in LANDS[chapter])
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h, shade(ground, 1.15), shade(ground, 0.8)))
    ctx.fill()
    # A river winding across, fixed by the chapter number so rebuilds are identical.
    ctx.move_to(0, h * 0.15)
    for step in range(0, 49):
        x = w * step / 48.0
        ctx.line_to(x, h * (0.12 + 0.06 * math.sin(step * 0.45 + chapter)))
    ctx.set_source_rgb(*water)
    ctx.set_line_width(46)
    ctx.stroke()
    # Copses of trees, each a few overlapping discs.
    for i in range(int(w / 60)):
        x = (i * 137 + chapter * 31) % w
        y = h * 0.25 + ((i * 89 + chapter * 17) % int(h * 0.7))
        for k in range(3):
            ctx.arc(x + k * 14 - 14, y + (k % 2) * 10, 18, 0, 2 * math.pi)
        ctx.set_source_rgba(*shade(forest, 0.9 + (i % 3) * 0.1), 0.85)
        ctx.fill()
    # The road through the level markers (layout y is up, the picture's is down).
    _, points = MAPS[chapter]
    ctx.move_to(0, h - points[0][1])
    for x, y in points:
        ctx.line_to(x, h - y)
    ctx.line_to(w, h - points[-1][1])
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgba(0.55, 0.42, 0.26, 0.9)
    ctx.set_line_width(26)
    ctx.stroke_preserve()
    ctx.set_source_rgba(0.72, 0.6, 0.4, 0.9)
    ctx.set_line_width(16)
    ctx.stroke()
    text(ctx, "Chapter %d" % chapter, w - 200, 60, 40, colour=(1, 0.93, 0.7))


def draw_chapters(ctx, w, h, spec):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h, rgb("#1c2a44"), rgb("#4a3a2a")))
    ctx.fill()
    for i in range(14):
        ctx.arc((i * 173) % w, h * 0.2 + (i * 59) % int(h * 0.6), 90 + (i % 3) * 30, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.03)
        ctx.fill()


def draw_marker(ctx, w, h, spec):
    colour = rgb(spec["color"])
    ctx.arc(w / 2, h / 2, w * 0.38, 0, 2 * math.pi)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.3), shade(colour, 0.7)), DARK, 3)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w * 0.55, h * 0.55)
    artgen.glyph_path(ctx, spec["glyph"])
    ctx.restore()
    ctx.set_source_rgb(1, 0.97, 0.88)
    ctx.fill()


def draw_circle(ctx, w, h, spec):
    ctx.save()
    ctx.translate(w / 2, h * 0.6)
    ctx.scale(1, 0.45)
    ctx.arc(0, 0, w * 0.45, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill()


def draw_glow(ctx, w, h, spec):
    glow = cairo.RadialGradient(w / 2, h / 2, w * 0.2, w / 2, h / 2, w * 0.5)
    glow.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.9)
    glow.add_color_stop_rgba(1, 1, 0.85, 0.3, 0)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(glow)
    ctx.fill()


def draw_dot(ctx, w, h, spec):
    ctx.arc(w / 2, h / 2, w * 0.32, 0, 2 * math.pi)
    fill_and_outline(ctx, (0.95, 0.88, 0.7), DARK, 2)


def draw_edge(ctx, w, h, spec):
    # A carved wooden beam; the left/top piece is lighter on its inner side, the other darker.
    wood = (0.45, 0.3, 0.16)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h, shade(wood, 1.2), shade(wood, 0.7)) if spec["light"] else
                   vertical_gradient(0, h, shade(wood, 0.7), shade(wood, 1.1)))
    ctx.fill()
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.set_line_width(2)
    ctx.move_to(w * 0.3, 0)
    ctx.line_to(w * 0.3, h)
    ctx.stroke()
    ctx.rectangle(1, 1, w - 2, h - 2)
    ctx.set_source_rgb(*DARK)
    ctx.stroke()


def draw_corner(ctx, w, h, spec):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 8)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(GOLD, 1.1), shade(GOLD, 0.6)), DARK, 3)
    ctx.arc(w / 2, h / 2, w * 0.18, 0, 2 * math.pi)
    ctx.set_source_rgb(*DARK)
    ctx.fill()


def draw_lock(ctx, w, h, spec):
    ctx.arc(w / 2, h * 0.42, w * 0.24, math.pi, 2 * math.pi)
    ctx.set_line_width(w * 0.09)
    ctx.set_source_rgb(0.75, 0.75, 0.8)
    ctx.stroke()
    rounded_rect(ctx, w * 0.2, h * 0.42, w * 0.6, h * 0.48, 8)
    fill_and_outline(ctx, vertical_gradient(h * 0.42, h, shade(GOLD, 1.2), shade(GOLD, 0.6)), DARK, 3)
    ctx.arc(w / 2, h * 0.62, w * 0.07, 0, 2 * math.pi)
    ctx.rectangle(w * 0.47, h * 0.62, w * 0.06, h * 0.16)
    ctx.set_source_rgb(*DARK)
    ctx.fill()


def draw_frame(ctx, w, h, spec):
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 18)
    ctx.set_source_rgba(0.08, 0.06, 0.05, 0.55)
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD)
    ctx.set_line_width(6)
    ctx.stroke()


def draw_intro(ctx, w, h, spec):
    # Dusk over the valley: the wall on the left, the caves' mouths glowing on the far hills.
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h, rgb("#1a1630"), rgb("#6a3a2a")))
    ctx.fill()
    for depth, (level, colour) in enumerate(((0.55, "#2e2438"), (0.7, "#1e1826"))):
        ctx.move_to(0, h)
        for step in range(0, 33):
            ctx.line_to(w * step / 32.0, h * level + math.sin(step * 0.8 + depth * 2.5) * h * 0.04)
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgb(*rgb(colour))
        ctx.fill()
    for i in range(6):
        x, y = w * (0.45 + 0.09 * i), h * (0.6 + 0.03 * (i % 2))
        glow = cairo.RadialGradient(x, y, 2, x, y, 30)
        glow.add_color_stop_rgba(0, 1, 0.5, 0.2, 0.9)
        glow.add_color_stop_rgba(1, 1, 0.3, 0.1, 0)
        ctx.arc(x, y, 30, 0, 2 * math.pi)
        ctx.set_source(glow)
        ctx.fill()
    ctx.rectangle(0, h * 0.45, w * 0.22, h * 0.55)
    for i in range(4):
        ctx.rectangle(i * w * 0.055, h * 0.41, w * 0.03, h * 0.04)
    fill_and_outline(ctx, vertical_gradient(h * 0.4, h, (0.4, 0.38, 0.38), (0.15, 0.14, 0.15)), DARK, 3)
    ctx.arc(w * 0.82, h * 0.18, h * 0.06, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.95, 0.8, 0.85)
    ctx.fill()


def draw_thumbnail(ctx, w, h, spec):
    ground, forest, water = (rgb(c) for c in LANDS[spec["chapter"]])
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 6)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(ground, 1.2), shade(forest, 0.9)), DARK, 2)
    ctx.move_to(6, h * 0.3)
    ctx.curve_to(w * 0.3, h * 0.1, w * 0.6, h * 0.5, w - 6, h * 0.25)
    ctx.set_source_rgb(*water)
    ctx.set_line_width(6)
    ctx.stroke()
    text(ctx, str(spec["chapter"]), w / 2, h * 0.62, h * 0.4, colour=(1, 0.95, 0.8))


STYLES = {"map": draw_map, "chapters": draw_chapters, "marker": draw_marker, "circle": draw_circle,
          "glow": draw_glow, "dot": draw_dot, "edge": draw_edge, "corner": draw_corner, "lock": draw_lock,
          "frame": draw_frame, "thumbnail": draw_thumbnail, "intro": draw_intro}

SHEET = [
    ("marker_locked.png", {"style": "marker", "glyph": "lock", "color": "#6a6a74"}, (64, 64)),
    ("marker_active.png", {"style": "marker", "glyph": "sword", "color": "#c0482e"}, (64, 64)),
    ("marker_completed.png", {"style": "marker", "glyph": "star", "color": "#c89b2e"}, (64, 64)),
    ("marker_circle.png", {"style": "circle"}, (64, 64)),
    ("marker_glow.png", {"style": "glow"}, (96, 96)),
    ("dot.png", {"style": "dot"}, (16, 16)),
    ("edge_left_top.png", {"style": "edge", "light": True}, (24, 96)),
    ("edge_right_bottom.png", {"style": "edge", "light": False}, (96, 24)),
    ("left_bottom_corner.png", {"style": "corner"}, (40, 40)),
    ("lock.png", {"style": "lock"}, (96, 96)),
]


def render(w, h, drawings):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    for x, y, cw, ch, spec in drawings:
        ctx.save()
        ctx.translate(x, y)
        STYLES[spec["style"]](ctx, cw, ch, spec)
        ctx.restore()
    surface.flush()
    from PIL import Image
    return Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)


def write_sheet(root, name, frames, prefix):
    padding, x, y, row, width = 2, 0, 0, 0, 512
    drawings, placed = [], []
    for frame, spec, (w, h) in frames:
        if x + w > width:
            x, y, row = 0, y + row + padding, 0
        drawings.append((x, y, w, h, spec))
        placed.append((prefix + frame, (x, y, w, h)))
        x, row = x + w + padding, max(row, h)
    height = y + row
    base = os.path.join(root, name)
    artgen.save(render(width, height, drawings), base + ".png")
    artgen.write_sheet_plist(base + ".plist", os.path.basename(base) + ".png", (width, height), placed)


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for chapter, (width, _) in MAPS.items():
        artgen.save(render(width, MAP_HEIGHT, [(0, 0, width, MAP_HEIGHT, {"style": "map", "chapter": chapter})]),
                    os.path.join(root, "LayoutImages/Map Parts/part_%d.jpg" % chapter))
    artgen.save(render(1024, 768, [(0, 0, 1024, 768, {"style": "chapters"})]),
                os.path.join(root, "LayoutImages/Map Parts/chapters.jpg"))
    artgen.save(render(560, 440, [(0, 0, 560, 440, {"style": "frame"})]), os.path.join(root, M + "page_frame.png"))
    artgen.save(render(120, 120, [(0, 0, 120, 120, {"style": "frame"})]), os.path.join(root, M + "item_frame.png"))
    artgen.save(render(1024, 768, [(0, 0, 1024, 768, {"style": "intro"})]),
                os.path.join(root, "LayoutImages/Intro/intro.jpg"))
    write_sheet(root, "LayoutImages/Map", SHEET, M)
    write_sheet(root, "LayoutImages/MapParts",
                [("chapter_%d.png" % n, {"style": "thumbnail", "chapter": n}, (128, 96)) for n in MAPS],
                "LayoutImages/MapParts/")


if __name__ == "__main__":
    main(sys.argv[1:])
