#!/usr/bin/env python3
"""Writes the combat sprite sheet "Images/Combat.png" with its frame list "Images/Combat.plist":
projectiles (bolt, axe, meteor, lightning ray, acid drop, spit, trail spark), the aim markers, the
spell icons and the spell button's parts (background, frame, charge shade, cancel cross).
Frames are named "Combat/<name>.png".

Usage: tools/artgen/combat_art.py [GameResources directory]
Only the standard library is used (the painter and PNG writer of tools/skelgen/skelgen.py).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skelgen"))
from skelgen import Image, sd_capsule, sd_circle, sd_polygon, sd_round_rect  # noqa: E402
from sprite_sheet import write_sprite_sheet  # noqa: E402

PREFIX = "Combat/"


def ring(r_out, r_in):
    return lambda x, y: max(sd_circle(x, y, r_out), -sd_circle(x, y, r_in))


def star(points, r_out, r_in):
    corners = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + i * math.pi / points
        corners.append((r * math.cos(a), -r * math.sin(a)))
    return lambda x, y: sd_polygon(x, y, corners)


def bolt_shape(w, h):
    return lambda x, y: sd_polygon(x, y, [(-w / 2 + 2, -1.5), (w / 2 - 10, -1.5), (w / 2 - 10, -h / 2 + 1),
                                          (w / 2 - 1, 0), (w / 2 - 10, h / 2 - 1), (w / 2 - 10, 1.5),
                                          (-w / 2 + 2, 1.5)])


def lightning_shape(w, h):
    pts_top, pts_bottom = [], []
    steps = 8
    for i in range(steps + 1):
        x = -w / 2 + w * i / steps
        off = (h * 0.25) * (1 if i % 2 else -1)
        pts_top.append((x, off - 3))
        pts_bottom.append((x, off + 3))
    return lambda x, y: sd_polygon(x, y, pts_top + pts_bottom[::-1])


def frames():
    out = {}

    def add(name, w, h, *layers):
        img = Image(w, h)
        for sdf, top, bottom, extra in layers:
            img.paint(sdf, top, bottom, **extra)
        out[name] = img

    add("bolt", 48, 12, (bolt_shape(48, 12), (240, 230, 200), (150, 120, 80), {"line": 1.5}))
    add("axe", 36, 36, (lambda x, y: sd_round_rect(x, y, 30, 5, 2), (130, 90, 50), (80, 50, 25), {"shine": False}),
        (lambda x, y: sd_polygon(x, y, [(6, -4), (16, -14), (16, 14), (6, 4)]), (235, 236, 244), (130, 136, 150),
         {"line": 2}))
    add("meteor", 56, 56, (lambda x, y: sd_circle(x, y, 25), (255, 200, 80), (200, 60, 20), {"line": 2.5}),
        (lambda x, y: sd_circle(x + 6, y + 6, 10), (255, 250, 200), (255, 180, 60), {"line": 0.5, "shine": False}))
    add("lightning", 256, 28, (lightning_shape(256, 28), (230, 245, 255), (120, 170, 255), {"line": 1.5}))
    add("acid", 24, 32, (lambda x, y: min(sd_circle(x, y + 4, 9), sd_polygon(x, y, [(0, -15), (8, 2), (-8, 2)])),
                         (190, 255, 120), (60, 160, 40), {"line": 2}))
    add("spit", 18, 18, (lambda x, y: sd_circle(x, y, 7), (170, 230, 90), (70, 130, 30), {"line": 1.5}))
    add("trail", 16, 16, (lambda x, y: sd_circle(x, y, 6), (255, 255, 230), (255, 200, 120),
                          {"line": 0.5, "shine": False}))
    add("target", 64, 64, (ring(28, 22), (255, 255, 255), (200, 200, 200), {"line": 1.5, "shine": False}),
        (lambda x, y: min(sd_round_rect(x, y, 4, 40, 1), sd_round_rect(x, y, 40, 4, 1)), (255, 255, 255),
         (220, 220, 220), {"line": 1, "shine": False}))
    add("target_wall", 64, 64, (ring(28, 22), (160, 255, 160), (90, 200, 90), {"line": 1.5, "shine": False}))
    # Spell icons: a readable emblem each on a dark disc.
    disc = (lambda x, y: sd_circle(x, y, 30), (70, 60, 90), (30, 24, 40), {"line": 2})
    add("icon_meteor", 64, 64, disc, (lambda x, y: sd_circle(x - 4, y + 4, 14), (255, 200, 80), (210, 70, 20),
                                      {"line": 2}),
        (lambda x, y: sd_capsule(x - 14, y + 14, 6, 22), (255, 150, 60), (200, 60, 20), {"line": 1}))
    add("icon_lightning", 64, 64, disc,
        (lambda x, y: sd_polygon(x, y, [(4, -26), (-12, 4), (0, 4), (-6, 26), (14, -6), (2, -6)]),
         (240, 250, 255), (120, 170, 255), {"line": 2}))
    add("icon_fury", 64, 64, disc, (star(5, 24, 10), (255, 120, 90), (190, 30, 30), {"line": 2}))
    add("icon_acid", 64, 64, disc, (lambda x, y: min(sd_circle(x, y + 6, 13), sd_polygon(x, y, [(0, -22), (12, 2),
                                                                                               (-12, 2)])),
                                    (190, 255, 120), (60, 160, 40), {"line": 2}))
    add("icon_repair", 64, 64, disc,
        (lambda x, y: min(sd_round_rect(x, y + 8, 36, 14, 2), sd_round_rect(x - 10, y - 8, 16, 14, 2),
                          sd_round_rect(x + 10, y - 8, 16, 14, 2)), (220, 200, 170), (130, 100, 70), {"line": 2}),
        (lambda x, y: min(sd_round_rect(x, y - 20, 6, 18, 1), sd_round_rect(x, y - 20, 18, 6, 1)), (150, 255, 150),
         (40, 160, 60), {"line": 1}))
    add("icon_slow_time", 64, 64, disc, (ring(22, 17), (230, 230, 255), (130, 130, 200), {"line": 1.5}),
        (lambda x, y: min(sd_round_rect(x, y - 7, 4, 16, 1), sd_round_rect(x + 6, y, 14, 4, 1)), (230, 230, 255),
         (130, 130, 200), {"line": 1}))
    add("icon_ward", 64, 64, disc,
        (lambda x, y: sd_polygon(x, y, [(0, -24), (20, -14), (16, 10), (0, 24), (-16, 10), (-20, -14)]),
         (150, 200, 255), (50, 90, 180), {"line": 2}))
    add("icon_brood", 64, 64, disc, (lambda x, y: min(sd_circle(x, y + 4, 12), sd_circle(x, y - 12, 7)),
                                     (120, 90, 70), (60, 40, 30), {"line": 2}),
        (lambda x, y: min(sd_round_rect(x, y + 2, 44, 3, 1), sd_round_rect(x, y + 10, 40, 3, 1)), (120, 90, 70),
         (60, 40, 30), {"line": 1}))
    add("icon_horde", 64, 64, disc, (lambda x, y: min(sd_circle(x - 12, y + 6, 9), sd_circle(x + 12, y + 6, 9),
                                                      sd_circle(x, y - 8, 10)), (150, 200, 120), (70, 110, 50),
                                     {"line": 2}))
    # The spell button's parts, layered around the shade.
    add("spell_background", 88, 88, (lambda x, y: sd_circle(x, y, 42), (60, 54, 70), (24, 20, 30), {"line": 2}))
    add("spell_frame", 92, 92, (ring(45, 37), (240, 210, 130), (160, 120, 60), {"line": 2}))
    add("spell_charge", 76, 76, (lambda x, y: sd_circle(x, y, 37), (20, 20, 30), (20, 20, 30),
                                 {"line": 0.5, "shine": False}))
    add("spell_cancel", 40, 40, (lambda x, y: min(sd_round_rect(x * 0.7071 - y * 0.7071, x * 0.7071 + y * 0.7071, 34,
                                                                8, 3),
                                                  sd_round_rect(x * 0.7071 + y * 0.7071, y * 0.7071 - x * 0.7071, 34,
                                                                8, 3)),
                                 (255, 110, 100), (190, 30, 30), {"line": 2}))
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    count = write_sprite_sheet(root, "Combat", frames(), lambda name: PREFIX + name + ".png")
    print("combat_art: wrote", count, "frames")


if __name__ == "__main__":
    main()
