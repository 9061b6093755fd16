"""Packs painted frames into one sprite sheet: "Images/<name>.png" and its frame list
"Images/<name>.plist" (shelf packing, tallest first, on a 512-pixel-wide page).

Shared by the art generators that paint with tools/skelgen/skelgen.py's `Image`.
"""
import os
import plistlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skelgen"))
from skelgen import write_png  # noqa: E402


def write_sprite_sheet(root, name, images, frame_name, width=512, pad=2):
    """Writes the sheet of `images` (name -> Image) under root/Images; `frame_name(name)` gives
    each frame's name in the list. Returns how many frames were placed."""
    x = y = shelf = 0
    placed = {}
    for key in sorted(images, key=lambda n: (-images[n].h, n)):
        img = images[key]
        if x + img.w > width:
            x, y, shelf = 0, y + shelf + pad, 0
        placed[key] = (x, y)
        x += img.w + pad
        shelf = max(shelf, img.h)
    height = y + shelf
    rgba = bytearray(width * height * 4)
    for key, (px, py) in placed.items():
        img = images[key]
        for j in range(img.h):
            for i in range(img.w):
                p = img.px[j * img.w + i]
                o = ((py + j) * width + px + i) * 4
                # The sheet is stored top row first; the painter's y grows downwards too.
                rgba[o:o + 4] = bytes([int(p[0] + 0.5), int(p[1] + 0.5), int(p[2] + 0.5), int(p[3] * 255 + 0.5)])
    out_dir = os.path.join(root, "Images")
    os.makedirs(out_dir, exist_ok=True)
    write_png(os.path.join(out_dir, name + ".png"), width, height, rgba)
    sheet = {"frames": {}, "metadata": {"format": 2, "size": "{%d,%d}" % (width, height),
                                        "textureFileName": name + ".png"}}
    for key in sorted(placed):
        img, (px, py) = images[key], placed[key]
        sheet["frames"][frame_name(key)] = {
            "frame": "{{%d,%d},{%d,%d}}" % (px, py, img.w, img.h), "offset": "{0,0}", "rotated": False,
            "sourceSize": "{%d,%d}" % (img.w, img.h)}
    with open(os.path.join(out_dir, name + ".plist"), "wb") as f:
        plistlib.dump(sheet, f, fmt=plistlib.FMT_XML)
    return len(placed)
