#!/usr/bin/env python3
"""Writes the skeletons of the area weapons, each with its atlas and generated art:
"Explosion" ("explode", 0.6 s: a fireball that swells and fades inside a shock ring), "FireField"
("appear", "burn" looped, "expire"), "Drain" ("start" on the victim, "fly" on the way back) and
"RuneStrike" ("strike", firing "release" twice).

Usage: tools/skelgen/area_skeletons.py [GameResources directory]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skelgen  # noqa: E402
from skelgen import EASE, PX, Image, keys, sd_circle, sd_polygon  # noqa: E402

P = lambda v: round(v * PX, 3)  # noqa: E731


def ring_sdf(r_out, r_in):
    return lambda x, y: max(sd_circle(x, y, r_out), -sd_circle(x, y, r_in))


def disc(size, top, bottom, outline):
    img = Image(size * PX, size * PX)
    img.paint(lambda x, y: sd_circle(x, y, img.w / 2 - 3), top, bottom, outline=outline, line=2)
    return img


def ring(size, top, bottom, outline):
    img = Image(size * PX, size * PX)
    img.paint(ring_sdf(img.w / 2 - 3, img.w / 2 - 3 - 4 * PX), top, bottom, outline=outline, line=2, shine=False)
    return img


def flame(w, h, top, bottom):
    img = Image(w * PX, h * PX)
    hw, hh = img.w / 2, img.h / 2
    img.paint(lambda x, y: sd_polygon(x, y, [(-hw + 4, hh - 4), (-hw * 0.5, -hh * 0.2), (-hw * 0.2, hh * 0.2),
                                              (0, -hh + 4), (hw * 0.25, hh * 0.1), (hw * 0.55, -hh * 0.4),
                                              (hw - 4, hh - 4)]), top, bottom, outline=(140, 40, 10), line=2)
    return img


def rune(size):
    img = Image(size * PX, size * PX)
    r = img.w / 2 - 3
    img.paint(ring_sdf(r, r - 3 * PX), (210, 225, 255), (120, 140, 255), outline=(50, 60, 170), line=2, shine=False)
    pts = [(r * 0.7 * math.cos(a), r * 0.7 * math.sin(a)) for a in (math.pi / 2 + i * 2 * math.pi / 3 for i in range(3))]
    img.paint(lambda x, y: sd_polygon(x, y, pts), (235, 240, 255), (150, 170, 255), outline=(50, 60, 170), line=2)
    return img


def attachment(name, size, y=0):
    return {name: {"width": P(size[0]), "height": P(size[1]), "y": P(y), "path": name}}


def fade(slot, *frames):
    return {slot: {"color": keys("color", *[(t, "ffffff" + a) for t, a in frames])}}


def scale(bone, *frames, curve=None):
    return {bone: {"scale": keys("scale", *frames, curve=curve)}}


def explosion():
    parts = {"fire": disc(48, (255, 250, 210), (255, 120, 30), (170, 60, 10)),
             "shock": ring(64, (255, 240, 190), (255, 160, 60), (170, 90, 30))}
    bones = [{"name": "root"}, {"name": "fire", "parent": "root", "y": P(10)}, {"name": "shock", "parent": "root"}]
    slots = [{"name": "shock", "bone": "shock", "attachment": "shock"},
             {"name": "fire", "bone": "fire", "attachment": "fire"}]
    skin = {"shock": attachment("shock", (64, 64)), "fire": attachment("fire", (48, 48))}
    explode = {"bones": {**scale("fire", (0, 0.3, 0.3), (0.25, 1.1, 1.1), (0.6, 1.3, 1.3), curve=EASE),
                         **scale("shock", (0, 0.2, 0.1), (0.6, 1.6, 0.8))},
               "slots": {**fade("fire", (0, "ff"), (0.3, "ff"), (0.6, "00")),
                         **fade("shock", (0, "ff"), (0.6, "00"))}}
    return parts, {"bones": bones, "slots": slots, "skins": {"default": skin}, "events": {},
                   "animations": {"explode": explode}, "size": (64, 64)}


def fire_field():
    parts = {"flame": flame(60, 36, (255, 230, 120), (230, 70, 20)),
             "embers": flame(40, 22, (255, 250, 200), (255, 170, 60))}
    bones = [{"name": "root"}, {"name": "flame", "parent": "root", "y": P(4)},
             {"name": "embers", "parent": "root", "x": P(6)}]
    slots = [{"name": "flame", "bone": "flame", "attachment": "flame"},
             {"name": "embers", "bone": "embers", "attachment": "embers"}]
    skin = {"flame": attachment("flame", (60, 36), 16), "embers": attachment("embers", (40, 22), 10)}
    appear = {"bones": {**scale("flame", (0, 0.2, 0.1), (0.4, 1, 1), curve=EASE),
                        **scale("embers", (0, 0.2, 0.1), (0.4, 1, 1), curve=EASE)},
              "slots": {**fade("flame", (0, "00"), (0.3, "ff")), **fade("embers", (0, "00"), (0.3, "ff"))}}
    burn = {"bones": {**scale("flame", (0, 1, 1), (0.3, 1.04, 1.15), (0.6, 1, 1)),
                      **scale("embers", (0, 1.1, 0.9), (0.3, 0.95, 1.1), (0.6, 1.1, 0.9))}}
    expire = {"bones": {**scale("flame", (0, 1, 1), (0.5, 0.6, 0.2)), **scale("embers", (0, 1, 1), (0.5, 0.4, 0.1))},
              "slots": {**fade("flame", (0, "ff"), (0.5, "00")), **fade("embers", (0, "ff"), (0.5, "00"))}}
    return parts, {"bones": bones, "slots": slots, "skins": {"default": skin}, "events": {},
                   "animations": {"appear": appear, "burn": burn, "expire": expire}, "size": (60, 40)}


def drain():
    parts = {"orb": disc(20, (255, 150, 170), (170, 20, 50), (90, 10, 30))}
    bones = [{"name": "root"}, {"name": "orb", "parent": "root", "y": P(10)}]
    slots = [{"name": "orb", "bone": "orb", "attachment": "orb"}]
    start = {"bones": scale("orb", (0, 0.2, 0.2), (0.4, 1.3, 1.3), (0.8, 1, 1), curve=EASE),
             "slots": fade("orb", (0, "00"), (0.3, "ff"))}
    fly = {"bones": scale("orb", (0, 1, 1), (0.2, 1.15, 0.85), (0.4, 1, 1))}
    return parts, {"bones": bones, "slots": slots, "skins": {"default": {"orb": attachment("orb", (20, 20))}},
                   "events": {}, "animations": {"start": start, "fly": fly}, "size": (20, 20)}


def rune_strike():
    parts = {"rune": rune(56)}
    bones = [{"name": "root"}, {"name": "rune", "parent": "root"}]
    slots = [{"name": "rune", "bone": "rune", "attachment": "rune"}]
    strike = {"bones": {"rune": {"scale": keys("scale", (0, 0.3, 0.15), (0.3, 1, 0.5), (0.9, 1.1, 0.55), curve=EASE),
                                 "rotate": keys("rotate", (0, 0), (0.9, 120))}},
              "slots": fade("rune", (0, "00"), (0.2, "ff"), (0.7, "ff"), (0.9, "00")),
              "events": [{"time": 0.35, "name": "release"}, {"time": 0.65, "name": "release"}]}
    return parts, {"bones": bones, "slots": slots, "skins": {"default": {"rune": attachment("rune", (56, 56))}},
                   "events": {"release": {}}, "animations": {"strike": strike}, "size": (56, 28)}


SKELETONS = {"Explosion": explosion, "FireField": fire_field, "Drain": drain, "RuneStrike": rune_strike}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    data_dir, image_dir = os.path.join(root, "SpineData"), os.path.join(root, "SpineImages")
    os.makedirs(data_dir, exist_ok=True)
    os.makedirs(image_dir, exist_ok=True)
    for name, build in SKELETONS.items():
        parts, data = build()
        w, h = data.pop("size")
        data = {"skeleton": {"width": P(w), "height": P(h), "generator": "tools/skelgen"}, **data}
        skelgen.write_atlas(image_dir, name, parts)
        with open(os.path.join(data_dir, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
        print("wrote", name)


if __name__ == "__main__":
    main()
