#!/usr/bin/env python3
"""Writes the area-weapon sprite sheet "Images/Area.png" with its frame list "Images/Area.plist":
the blast frame animations ("Area/SmallBlast0" … "Area/SmallBlast5", "Area/Explosion0" …
"Area/Explosion7"), the grenade and its shadow, barrel, mine, wall spikes, ground
fire, aura ring, drain orb and rune circle. Still frames are named "Area/<name>.png".

Usage: tools/artgen/area_art.py [GameResources directory]
Only the standard library is used (the painter and PNG writer of tools/skelgen/skelgen.py).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skelgen"))
from skelgen import Image, sd_circle, sd_polygon, sd_round_rect  # noqa: E402
from sprite_sheet import write_sprite_sheet  # noqa: E402

PREFIX = "Area/"


def ring(r_out, r_in):
    return lambda x, y: max(sd_circle(x, y, r_out), -sd_circle(x, y, r_in))


def ellipse(rx, ry):
    return lambda x, y: (math.hypot(x / rx, y / ry) - 1) * min(rx, ry)


def flames(w, h, tongues, phase=0.0):
    pts = [(-w / 2, h / 2)]
    for i in range(tongues * 2 + 1):
        x = -w / 2 + w * i / (tongues * 2)
        tall = h / 2 - (h * (0.55 + 0.35 * math.sin(i * 1.7 + phase)) if i % 2 else h * 0.15)
        pts.append((x, tall))
    pts.append((w / 2, h / 2))
    return lambda x, y: sd_polygon(x, y, pts)


def blast(size, t):
    """One blast frame at share t of its life: a growing fireball inside a thinning shock ring."""
    r = size * (0.18 + 0.3 * t)
    core = max(2.0, r * (1 - t) * 0.9)
    shock = (ring(r + 4, r - 2 - 6 * (1 - t)), (255, 240, 190), (255, 160, 60), {"line": 1.5, "shine": False})
    fire = (lambda x, y: sd_circle(x, y, core), (255, 250, 210), (255, 120, 30), {"line": 1.5 + 2 * t})
    return [shock, fire]


def frames():
    out = {}

    def add(name, w, h, *layers):
        img = Image(w, h)
        for sdf, top, bottom, extra in layers:
            img.paint(sdf, top, bottom, **extra)
        out[name] = img

    for i in range(6):
        add("SmallBlast%d" % i, 96, 96, *blast(96, i / 5))
    for i in range(8):
        add("Explosion%d" % i, 160, 160, *blast(160, i / 7))
    add("grenade.png", 26, 30, (lambda x, y: sd_circle(x, y + 3, 11), (120, 130, 110), (50, 60, 45), {"line": 2}),
        (lambda x, y: sd_round_rect(x, y + 13, 8, 6, 1), (200, 190, 150), (120, 110, 80), {"line": 1}))
    add("shadow.png", 36, 14, (ellipse(17, 6), (20, 20, 24), (20, 20, 24), {"line": 0.5, "shine": False}))
    add("barrel.png", 50, 56, (lambda x, y: sd_round_rect(x, y, 44, 52, 10), (170, 110, 60), (100, 60, 30),
                               {"line": 2.5}),
        (lambda x, y: min(sd_round_rect(x, y - 14, 46, 5, 2), sd_round_rect(x, y + 14, 46, 5, 2)), (150, 150, 160),
         (80, 80, 90), {"line": 1.5}))
    add("mine.png", 40, 22, (lambda x, y: sd_round_rect(x, y + 3, 36, 14, 6), (110, 110, 120), (50, 50, 60),
                             {"line": 2}),
        (lambda x, y: sd_circle(x, y - 5, 4), (255, 90, 70), (180, 20, 20), {"line": 1}))
    spikes = [(-60 + 12 * i + dx, dy) for i in range(10) for dx, dy in ((0, 18), (6, -18))] + [(60, 18)]
    add("spikes.png", 124, 40, (lambda x, y: sd_polygon(x, y, spikes), (220, 222, 230), (110, 110, 125),
                                {"line": 2}))
    add("fire.png", 128, 64, (flames(124, 60, 6), (255, 230, 120), (230, 70, 20), {"line": 2}),
        (flames(90, 36, 4, 1.3), (255, 250, 200), (255, 170, 60), {"line": 1, "shine": False}))
    add("aura.png", 100, 40, (lambda x, y: max(ellipse(48, 18)(x, y), -ellipse(40, 12)(x, y)), (200, 255, 200),
                              (90, 200, 120), {"line": 1.5, "shine": False}))
    add("drain.png", 30, 30, (lambda x, y: sd_circle(x, y, 12), (255, 140, 160), (160, 20, 50), {"line": 2}))
    add("rune.png", 72, 72, (ring(34, 28), (200, 220, 255), (120, 140, 255), {"line": 1.5, "shine": False}),
        (lambda x, y: sd_polygon(x, y, [(0, -22), (19, 11), (-19, 11)]), (230, 240, 255), (140, 160, 255),
         {"line": 1.5}))
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    count = write_sprite_sheet(root, "Area", frames(), lambda name: PREFIX + name)
    print("area_art: wrote", count, "frames")


if __name__ == "__main__":
    main()
