#!/usr/bin/env python3
"""Writes the heroes' skeletons: the demo figure of skelgen.py facing right, armed for the wall,
with the weapon animations the weapons play ("Attack_<weapon>" firing "Fire", "Reload",
"Hold_Weapon"), the spell cast ("Cast_Spell" firing "Fire") and one attachment per weapon item
("weapon/<attachment name>" of Weapons/).

Usage: tools/skelgen/hero_skeletons.py [GameResources directory]
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skelgen  # noqa: E402
from skelgen import EASE, PX, Image, keys, sd_circle, sd_polygon, sd_round_rect  # noqa: E402

HEROES = {
    # The witcher: leather and steel, a crossbow by default.
    "Witcher": {"facing": 1, "skin": (236, 200, 168), "cloth": (92, 70, 52), "metal": (150, 156, 170),
                "eyes": (60, 140, 90)},
}

# Weapon item attachment -> (picture drawn by `draw_weapon`, attack animation suffix).
WEAPONS = {"HunterCrossbow": "Crossbow", "ThrowingAxe": "Axe", "FireStaff": "Staff"}
SIZES = {"Crossbow": (48, 26), "Axe": (40, 22), "Staff": (56, 12)}


def draw_weapon(kind, metal):
    w, h = SIZES[kind]
    img = Image(w * PX, h * PX)
    hw, hh = img.w / 2, img.h / 2
    if kind == "Crossbow":
        img.paint(lambda x, y: sd_round_rect(x, y, img.w - 8, 4 * PX, 4), (140, 96, 56), (90, 60, 32), shine=False)
        img.paint(lambda x, y: sd_polygon(x, y, [(hw * 0.35, -hh + 4), (hw * 0.55, -hh + 4), (hw * 0.2, 0),
                                                  (hw * 0.55, hh - 4), (hw * 0.35, hh - 4), (0, 0)]),
                  (225, 228, 236), metal, line=2)
        img.paint(lambda x, y: sd_round_rect(x - hw * 0.1, y, img.w * 0.5, 1.2 * PX, 2), (240, 230, 200),
                  (200, 190, 160), line=1, shine=False)
    elif kind == "Axe":
        img.paint(lambda x, y: sd_round_rect(x, y, img.w - 8, 3 * PX, 4), (120, 80, 45), (75, 45, 25), shine=False)
        img.paint(lambda x, y: sd_polygon(x, y, [(hw * 0.35, -hh * 0.2), (hw - 4, -hh + 4), (hw - 10, hh - 4),
                                                  (hw * 0.35, hh * 0.2)]), (230, 232, 240), metal, line=2)
    else:
        img.paint(lambda x, y: sd_round_rect(x + 3 * PX, y, img.w - 8 * PX, 2.5 * PX, 4), (140, 100, 60),
                  (90, 60, 35), shine=False)
        img.paint(lambda x, y: sd_circle(x - hw + 6 * PX, y, 5 * PX), (255, 220, 120), (230, 80, 30), line=2)
    return img


def hero_skeleton(palette):
    data = skelgen.skeleton(palette, "Sword")
    f = palette["facing"]
    P = lambda v: round(v * PX, 3)
    weapon_slot = data["skins"]["default"]["weapon"]
    for attachment, kind in WEAPONS.items():
        w, h = SIZES[kind]
        weapon_slot["weapon/" + attachment] = {"x": 0, "y": P(-w / 2 + 6), "width": P(w), "height": P(h),
                                               "path": "weapon/" + attachment, "rotation": -90}
    for slot in data["slots"]:
        if slot["name"] == "weapon":
            slot["attachment"] = "weapon/HunterCrossbow"
    animations = data["animations"]
    aim = 90 * f  # the shooting arm points ahead
    hold = {"RightShoulder": {"rotate": keys("rotate", (0, aim), (0.6, aim + 2), (1.2, aim), curve=EASE)}}
    animations["Hold_Weapon"] = {"bones": hold}
    animations["Attack_Crossbow"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.15, aim + 4), (0.3, aim - 6), (0.6, aim), curve=EASE)},
        "torso": {"rotate": keys("rotate", (0, 0), (0.3, -3 * f), (0.6, 0))}},
        "events": [{"time": 0.3, "name": "Fire"}]}
    animations["Attack_Axe"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.25, 170 * f), (0.4, 60 * f), (0.7, aim), curve=EASE)},
        "torso": {"rotate": keys("rotate", (0, 0), (0.25, -8 * f), (0.4, 8 * f), (0.7, 0))}},
        "events": [{"time": 0.4, "name": "Fire"}]}
    animations["Attack_Staff"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.3, aim + 40), (0.45, aim - 10), (0.8, aim),
                                         curve=EASE)},
        "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.3, 60 * f), (0.8, 0))}},
        "events": [{"time": 0.45, "name": "Fire"}]}
    animations["Reload"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.3, 20 * f), (0.6, aim), curve=EASE)},
        "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.3, 70 * f), (0.6, 0), curve=EASE)}}}
    cast = copy.deepcopy(animations["Cast"])
    cast["events"] = [{"time": 0.5, "name": "Fire"}]
    animations["Cast_Spell"] = cast
    data["events"]["Fire"] = {}
    return data


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    data_dir, image_dir = os.path.join(root, "SpineData"), os.path.join(root, "SpineImages")
    os.makedirs(data_dir, exist_ok=True)
    os.makedirs(image_dir, exist_ok=True)
    for name, palette in HEROES.items():
        parts = skelgen.make_parts(palette)
        for attachment, kind in WEAPONS.items():
            parts["weapon/" + attachment] = draw_weapon(kind, palette["metal"])
        skelgen.write_atlas(image_dir, name, parts)
        with open(os.path.join(data_dir, name + ".json"), "w") as f:
            json.dump(hero_skeleton(palette), f, indent=1)
        print("wrote", name)


if __name__ == "__main__":
    main()
