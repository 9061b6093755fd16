#!/usr/bin/python3
"""Draws the game's placeholder art from manifest.json: backgrounds, panels, buttons, bars,
shadows and icon sprite sheets (a .png page plus a .plist of frames).

Usage: tools/artgen/artgen.py [--only PATH_PREFIX] [GameResources directory]
Needs Debian's python3-cairo (drawing) and python3-pil (JPEG output); both come from apt.
Every image is rebuilt from the manifest, so edit the manifest, not the pictures.
"""
import json
import math
import random
import os
import sys

import cairo
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "DejaVu Sans"


# --- Colours and small drawing helpers --------------------------------------------------------

def rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def shade(colour, factor):
    if factor >= 1:
        return tuple(c + (1 - c) * (factor - 1) for c in colour)
    return tuple(c * factor for c in colour)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vertical_gradient(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgb(0, *top)
    gradient.add_color_stop_rgb(1, *bottom)
    return gradient


def fill_and_outline(ctx, fill, outline, width):
    ctx.set_source(fill) if isinstance(fill, cairo.Pattern) else ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*outline)
    ctx.set_line_width(width)
    ctx.stroke()


def text(ctx, label, cx, cy, size, colour=(1, 1, 1), outline=(0.08, 0.06, 0.05), bold=True, max_width=None):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    extents = ctx.text_extents(label)
    if max_width and extents.width > max_width:
        ctx.set_font_size(size * max_width / extents.width)
        extents = ctx.text_extents(label)
    x = cx - extents.width / 2 - extents.x_bearing
    y = cy - extents.height / 2 - extents.y_bearing
    ctx.move_to(x, y)
    ctx.text_path(label)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*outline)
    ctx.set_line_width(max(2.0, size / 7))
    ctx.stroke_preserve()
    ctx.set_source_rgb(*colour)
    ctx.fill()


# --- Styles: each draws one picture into a w x h area at the context's origin ---------------

def draw_background(ctx, w, h, spec):
    top, bottom = rgb(spec["top"]), rgb(spec["bottom"])
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vertical_gradient(0, h, top, bottom))
    ctx.fill()
    # A moon and a few stars, placed by a fixed rule so that rebuilds are identical.
    ctx.arc(w * 0.8, h * 0.2, h * 0.07, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.97, 0.85, 0.9)
    ctx.fill()
    for i in range(40):
        x = (i * 97 % 101) / 101.0 * w
        y = (i * 61 % 53) / 53.0 * h * 0.45
        ctx.arc(x, y, 1.2 + (i % 3) * 0.6, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.35 + (i % 4) * 0.12)
        ctx.fill()
    # Two ranges of hills.
    for depth, (level, colour) in enumerate(((0.62, shade(bottom, 0.8)), (0.74, shade(bottom, 0.55)))):
        ctx.move_to(0, h)
        for step in range(0, 33):
            x = w * step / 32.0
            ctx.line_to(x, h * level + math.sin(step * 0.7 + depth * 2) * h * 0.03)
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgb(*colour)
        ctx.fill()
    motif = spec.get("motif", "wall")
    if motif == "wall":
        wall_top = h * 0.7
        ctx.rectangle(0, wall_top, w * 0.26, h - wall_top)
        for i in range(5):
            ctx.rectangle(i * w * 0.06, wall_top - h * 0.05, w * 0.035, h * 0.05)
        fill_and_outline(ctx, vertical_gradient(wall_top, h, (0.45, 0.42, 0.4), (0.22, 0.2, 0.2)), (0.1, 0.09, 0.09), 3)
        ctx.set_source_rgba(0, 0, 0, 0.25)
        ctx.set_line_width(2)
        for row in range(6):
            y = wall_top + row * (h - wall_top) / 6
            ctx.move_to(0, y)
            ctx.line_to(w * 0.26, y)
        ctx.stroke()
    elif motif == "dungeon":
        ctx.set_source_rgba(0, 0, 0, 0.35)
        for i in range(7):
            ctx.rectangle(i * w / 7 + w * 0.03, h * 0.55, w * 0.02, h * 0.45)
        ctx.fill()
    if spec.get("vignette", True):
        vignette = cairo.RadialGradient(w / 2, h / 2, min(w, h) * 0.35, w / 2, h / 2, max(w, h) * 0.75)
        vignette.add_color_stop_rgba(0, 0, 0, 0, 0)
        vignette.add_color_stop_rgba(1, 0, 0, 0, 0.55)
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(vignette)
        ctx.fill()
    if spec.get("label"):
        text(ctx, spec["label"], w / 2, h * 0.5, h * 0.05, colour=(1, 1, 1))


def draw_solid(ctx, w, h, spec):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*rgb(spec.get("color", "#000000")), spec.get("alpha", 1.0))
    ctx.fill()


def draw_panel(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#6b4a2b"))
    inset = spec.get("outline", 4)
    rounded_rect(ctx, inset / 2, inset / 2, w - inset, h - inset, spec.get("radius", min(w, h) * 0.12))
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.25), shade(colour, 0.7)), shade(colour, 0.35), inset)
    rounded_rect(ctx, inset * 2.5, inset * 2.5, w - inset * 5, h - inset * 5, spec.get("radius", min(w, h) * 0.12) * 0.7)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.set_line_width(max(1.5, inset / 2))
    ctx.stroke()
    if spec.get("label"):
        text(ctx, spec["label"], w / 2, h / 2, min(h * 0.3, 36), max_width=w * 0.85)


def draw_button(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#c8912e"))
    rounded_rect(ctx, 3, 5, w - 6, h - 8, h * 0.45)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    rounded_rect(ctx, 3, 2, w - 6, h - 9, h * 0.45)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.35), shade(colour, 0.75)), shade(colour, 0.3), 3)
    rounded_rect(ctx, 10, 6, w - 20, (h - 9) * 0.42, h * 0.3)
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.fill()
    if spec.get("label"):
        text(ctx, spec["label"], w / 2, h / 2 - 2, h * 0.36, max_width=w * 0.8)


def draw_orb(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#7fd4ff"))
    r = min(w, h) / 2 - 3
    glass = cairo.RadialGradient(w * 0.38, h * 0.35, r * 0.1, w / 2, h / 2, r)
    glass.add_color_stop_rgba(0, *shade(colour, 1.6), 0.95)
    glass.add_color_stop_rgba(0.7, *colour, 0.55)
    glass.add_color_stop_rgba(1, *shade(colour, 0.5), 0.9)
    ctx.arc(w / 2, h / 2, r, 0, 2 * math.pi)
    ctx.set_source(glass)
    ctx.fill_preserve()
    ctx.set_source_rgba(*shade(colour, 0.3), 1)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.save()
    ctx.translate(w * 0.38, h * 0.3)
    ctx.scale(r * 0.45, r * 0.25)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()


def draw_shadow(ctx, w, h, spec):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2, h / 2)
    shadow = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    shadow.add_color_stop_rgba(0, 0, 0, 0, spec.get("alpha", 0.6))
    shadow.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.set_source(shadow)
    ctx.fill()
    ctx.restore()


def draw_bar_frame(ctx, w, h, spec):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, h / 2 - 2)
    fill_and_outline(ctx, vertical_gradient(0, h, (0.08, 0.07, 0.1), (0.2, 0.18, 0.22)), rgb(spec.get("color", "#d9b45a")), 4)


def draw_bar_fill(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#e0a030"))
    rounded_rect(ctx, 0, 0, w, h, h / 2)
    ctx.set_source(vertical_gradient(0, h, shade(colour, 1.45), shade(colour, 0.7)))
    ctx.fill()
    rounded_rect(ctx, h * 0.3, h * 0.12, w - h * 0.6, h * 0.3, h * 0.15)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def draw_logo(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#8c2f1f"))
    ctx.move_to(w * 0.04, h * 0.3)
    ctx.line_to(w * 0.96, h * 0.3)
    ctx.line_to(w * 0.9, h * 0.62)
    ctx.line_to(w * 0.96, h * 0.94)
    ctx.line_to(w * 0.04, h * 0.94)
    ctx.line_to(w * 0.1, h * 0.62)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(h * 0.3, h, shade(colour, 1.3), shade(colour, 0.6)), (0.12, 0.05, 0.03), 4)
    text(ctx, spec.get("label", "WALLWARDEN"), w / 2, h * 0.36, h * 0.42, colour=(1, 0.86, 0.45), max_width=w * 0.9)
    if spec.get("subtitle"):
        text(ctx, spec["subtitle"], w / 2, h * 0.78, h * 0.16, colour=(1, 0.95, 0.85), max_width=w * 0.7)


def draw_arrow(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#f2d36b"))
    ctx.move_to(w * 0.08, h * 0.35)
    ctx.line_to(w * 0.55, h * 0.35)
    ctx.line_to(w * 0.55, h * 0.1)
    ctx.line_to(w * 0.94, h * 0.5)
    ctx.line_to(w * 0.55, h * 0.9)
    ctx.line_to(w * 0.55, h * 0.65)
    ctx.line_to(w * 0.08, h * 0.65)
    ctx.close_path()
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.3), shade(colour, 0.7)), shade(colour, 0.3), 3)


# Glyphs drawn on icon tiles, in a unit box centred on the origin.
def glyph_path(ctx, glyph):
    if glyph == "potion":
        ctx.rectangle(-0.12, -0.5, 0.24, 0.22)
        ctx.arc(0, 0.12, 0.36, 0, 2 * math.pi)
    elif glyph == "sword":
        ctx.move_to(0, -0.55)
        ctx.line_to(0.09, -0.4)
        ctx.line_to(0.09, 0.22)
        ctx.line_to(-0.09, 0.22)
        ctx.line_to(-0.09, -0.4)
        ctx.close_path()
        ctx.rectangle(-0.3, 0.22, 0.6, 0.09)
        ctx.rectangle(-0.06, 0.31, 0.12, 0.24)
    elif glyph == "shield":
        ctx.move_to(-0.4, -0.45)
        ctx.line_to(0.4, -0.45)
        ctx.curve_to(0.42, 0.1, 0.2, 0.4, 0, 0.55)
        ctx.curve_to(-0.2, 0.4, -0.42, 0.1, -0.4, -0.45)
        ctx.close_path()
    elif glyph == "ring":
        ctx.arc(0, 0.08, 0.36, 0, 2 * math.pi)
        ctx.arc_negative(0, 0.08, 0.22, 2 * math.pi, 0)
        ctx.move_to(0, -0.55)
        ctx.line_to(0.16, -0.3)
        ctx.line_to(0, -0.2)
        ctx.line_to(-0.16, -0.3)
        ctx.close_path()
    elif glyph == "star":
        for i in range(10):
            r = 0.5 if i % 2 == 0 else 0.22
            a = -math.pi / 2 + i * math.pi / 5
            (ctx.move_to if i == 0 else ctx.line_to)(math.cos(a) * r, math.sin(a) * r)
        ctx.close_path()
    elif glyph == "flag":
        ctx.rectangle(-0.3, -0.5, 0.08, 1.0)
        ctx.move_to(-0.22, -0.5)
        ctx.line_to(0.4, -0.32)
        ctx.line_to(-0.22, -0.12)
        ctx.close_path()
    elif glyph == "lock":
        ctx.rectangle(-0.34, -0.05, 0.68, 0.5)
        ctx.arc_negative(0, -0.05, 0.24, 0, math.pi)
        ctx.arc(0, -0.05, 0.14, math.pi, 0)
        ctx.close_path()
    elif glyph == "flame":
        ctx.move_to(0, -0.55)
        ctx.curve_to(0.45, -0.1, 0.4, 0.5, 0, 0.5)
        ctx.curve_to(-0.4, 0.5, -0.45, -0.1, 0, -0.55)
        ctx.close_path()
    elif glyph == "key":
        ctx.arc(-0.22, -0.22, 0.24, 0, 2 * math.pi)
        ctx.arc_negative(-0.22, -0.22, 0.11, 2 * math.pi, 0)
        ctx.move_to(-0.08, -0.02)
        ctx.line_to(0.44, 0.5)
        ctx.line_to(0.34, 0.58)
        ctx.line_to(0.22, 0.46)
        ctx.line_to(0.12, 0.54)
        ctx.line_to(0.04, 0.46)
        ctx.line_to(0.12, 0.38)
        ctx.line_to(-0.18, 0.08)
        ctx.close_path()
    else:  # "gem"
        ctx.move_to(0, -0.5)
        ctx.line_to(0.42, -0.1)
        ctx.line_to(0, 0.5)
        ctx.line_to(-0.42, -0.1)
        ctx.close_path()


def draw_icon(ctx, w, h, spec):
    colour = rgb(spec.get("color", "#4f7fbf"))
    rounded_rect(ctx, 2, 2, w - 4, h - 4, min(w, h) * 0.18)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 0.55), shade(colour, 0.3)), (0.05, 0.05, 0.06), 3)
    label = spec.get("label", "")
    glyph_box = min(w, h) * (0.62 if label else 0.78)
    ctx.save()
    ctx.translate(w / 2, h * (0.42 if label else 0.5))
    ctx.scale(glyph_box, glyph_box)
    glyph_path(ctx, spec.get("glyph", "gem"))
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_and_outline(ctx, vertical_gradient(0, h, shade(colour, 1.6), shade(colour, 0.95)), (0.08, 0.06, 0.05), 2.5)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    if label:
        text(ctx, label, w / 2, h * 0.84, h * 0.17, max_width=w * 0.86)


def draw_blood(ctx, w, h, spec):
    """A splat of blood: a lumpy blob with droplets around it; "stretch" flattens it into a stain."""
    rnd = random.Random(spec.get("seed", 1))
    colour = rgb(spec.get("color", "#8c0f12"))
    stretch = spec.get("stretch", 1.0)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1, 1 / stretch)
    radius = min(w, h * stretch) * 0.26
    points = 14
    ctx.new_path()
    for i in range(points + 1):
        a = 2 * math.pi * i / points
        r = radius * (0.75 + 0.45 * rnd.random())
        x, y = r * math.cos(a), r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()
    for _ in range(spec.get("drops", 7)):
        a, d = rnd.uniform(0, 2 * math.pi), radius * rnd.uniform(1.15, 1.8)
        ctx.new_sub_path()
        ctx.arc(d * math.cos(a), d * math.sin(a), radius * rnd.uniform(0.08, 0.2), 0, 2 * math.pi)
    ctx.restore()
    gradient = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, min(w, h) / 2)
    gradient.add_color_stop_rgba(0, *shade(colour, 1.25), 0.95)
    gradient.add_color_stop_rgba(1, *shade(colour, 0.7), 0.85)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgba(*shade(colour, 0.45), 0.9)
    ctx.set_line_width(1.5)
    ctx.stroke()


def draw_critical(ctx, w, h, spec):
    """One frame of the critical-hit marker: a starburst that grows and fades, with "CRIT!"."""
    phase = spec.get("phase", 0.0)
    colour = rgb(spec.get("color", "#ffcc33"))
    alpha = 1.0 if phase < 0.6 else max(0.0, 1 - (phase - 0.6) / 0.4)
    size = min(w, h) * (0.28 + 0.2 * min(phase * 2, 1))
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(phase * 0.6)
    spikes = 10
    ctx.new_path()
    for i in range(spikes * 2):
        a = math.pi * i / spikes
        r = size if i % 2 == 0 else size * 0.5
        ctx.line_to(r * math.cos(a), r * math.sin(a))
    ctx.close_path()
    ctx.restore()
    gradient = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, size)
    gradient.add_color_stop_rgba(0, 1, 1, 0.9, alpha)
    gradient.add_color_stop_rgba(1, *colour, alpha)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.55, 0.12, 0.05, alpha)
    ctx.set_line_width(2.5)
    ctx.stroke()
    if alpha > 0.05:
        ctx.push_group()
        text(ctx, spec.get("label", "CRIT!"), w / 2, h / 2, h * 0.2, colour=(0.85, 0.1, 0.05),
             outline=(1, 0.95, 0.8))
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)


STYLES = {
    "blood": draw_blood,
    "critical": draw_critical,
    "background": draw_background,
    "solid": draw_solid,
    "panel": draw_panel,
    "button": draw_button,
    "orb": draw_orb,
    "shadow": draw_shadow,
    "bar_frame": draw_bar_frame,
    "bar_fill": draw_bar_fill,
    "logo": draw_logo,
    "arrow": draw_arrow,
    "icon": draw_icon,
}


# --- Output ----------------------------------------------------------------------------------

def render(w, h, drawings):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    for x, y, cw, ch, spec in drawings:
        ctx.save()
        ctx.translate(x, y)
        STYLES[spec["style"]](ctx, cw, ch, spec)
        ctx.restore()
    surface.flush()
    # Cairo keeps premultiplied BGRA; the game wants straight RGBA.
    image = Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)
    return image


def save(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.lower().endswith((".jpg", ".jpeg")):
        image.convert("RGB").save(path, "JPEG", quality=82, optimize=True)
    else:
        image.save(path, "PNG", optimize=True)
    print("artgen: wrote", path)


def write_sheet_plist(path, page_name, page_size, frames):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "\t<key>frames</key>", "\t<dict>"]
    for name, (x, y, w, h) in frames:
        lines += ["\t\t<key>%s</key>" % name, "\t\t<dict>",
                  "\t\t\t<key>frame</key>", "\t\t\t<string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                  "\t\t\t<key>offset</key>", "\t\t\t<string>{0,0}</string>",
                  "\t\t\t<key>rotated</key>", "\t\t\t<false/>",
                  "\t\t\t<key>sourceSize</key>", "\t\t\t<string>{%d,%d}</string>" % (w, h),
                  "\t\t</dict>"]
    lines += ["\t</dict>", "\t<key>metadata</key>", "\t<dict>",
              "\t\t<key>format</key>", "\t\t<integer>2</integer>",
              "\t\t<key>size</key>", "\t\t<string>{%d,%d}</string>" % page_size,
              "\t\t<key>textureFileName</key>", "\t\t<string>%s</string>" % page_name,
              "\t</dict>", "</dict>", "</plist>", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))
    print("artgen: wrote", path)


def build_image(root, entry):
    w, h = entry["size"]
    save(render(w, h, [(0, 0, w, h, entry)]), os.path.join(root, entry["path"]))


def build_sheet(root, entry):
    cw, ch = entry["cell"]
    columns = entry.get("columns", 4)
    frames = entry["frames"]
    rows = (len(frames) + columns - 1) // columns
    padding = 2
    w, h = columns * (cw + padding), rows * (ch + padding)
    drawings, placed = [], []
    for index, frame in enumerate(frames):
        x, y = (index % columns) * (cw + padding), (index // columns) * (ch + padding)
        spec = dict(entry.get("defaults", {}), **frame)
        drawings.append((x, y, cw, ch, spec))
        placed.append((frame["name"], (x, y, cw, ch)))
    base = os.path.join(root, entry["path"])
    save(render(w, h, drawings), base + ".png")
    write_sheet_plist(base + ".plist", os.path.basename(base) + ".png", (w, h), placed)


def main(argv):
    only = None
    if len(argv) >= 2 and argv[0] == "--only":
        only, argv = argv[1], argv[2:]
    root = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    with open(os.path.join(HERE, "manifest.json")) as f:
        manifest = json.load(f)
    for entry in manifest["images"]:
        if only is None or entry["path"].startswith(only):
            build_image(root, entry)
    for entry in manifest["sheets"]:
        if only is None or entry["path"].startswith(only):
            build_sheet(root, entry)


if __name__ == "__main__":
    main(sys.argv[1:])
