#!/usr/bin/env python3
"""Writes the heroes' skeletons: the demo figure of skelgen.py facing right, armed for the wall,
with the weapon animations the weapons play ("Attack_<weapon>" firing "Fire", "Reload" or
"Reload_<weapon>", "Hold_Weapon"), the spell cast ("Cast_Spell" firing "Fire") and one attachment
per weapon item ("weapon/<attachment name>" of Weapons/), so that any hero can carry any of them.
Each hero has its own silhouette on top of the figure: the gnome is short and broad under a tall
pointed cap and a beard, the wizard wears a robe to the ground and a wide-brimmed hat.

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
                "eyes": (60, 140, 90), "weapon": "HunterCrossbow", "cast": "hands"},
    # The gnome: a red jerkin, brass fittings, a grenade launcher; lobs his spells underhand.
    "Gnome": {"facing": 1, "skin": (242, 192, 160), "cloth": (168, 58, 40), "metal": (196, 156, 72),
              "eyes": (70, 110, 200), "weapon": "GrenadeLauncher", "cast": "lob", "bodyWidth": 36,
              "hat": {"kind": "cap", "colour": (200, 40, 36)}, "beard": (236, 236, 228)},
    # The wizard: a midnight robe to the ground, a fire staff raised high to cast.
    "Wizard": {"facing": 1, "skin": (230, 208, 188), "cloth": (70, 52, 150), "metal": (180, 190, 220),
               "eyes": (150, 90, 220), "weapon": "FireStaff", "cast": "staff", "robe": True,
               "hat": {"kind": "brim", "colour": (52, 40, 120)}, "beard": (200, 200, 210)},
}

# Weapon item attachment -> picture drawn by `draw_weapon`, which is also its animation suffix.
WEAPONS = {"HunterCrossbow": "Crossbow", "ThrowingAxe": "Axe", "FireStaff": "Staff", "GrenadeLauncher": "Launcher"}
SIZES = {"Crossbow": (48, 26), "Axe": (40, 22), "Staff": (56, 12), "Launcher": (50, 20)}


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
    elif kind == "Launcher":
        # A wooden stock, a brass drum of grenades and a wide dark barrel with a muzzle ring.
        img.paint(lambda x, y: sd_round_rect(x + hw * 0.55, y, hw * 0.8, 4 * PX, 4), (150, 104, 60), (96, 64, 36),
                  shine=False)
        img.paint(lambda x, y: sd_round_rect(x - hw * 0.3, y, hw * 1.3, 7 * PX, 2 * PX), (92, 96, 104),
                  (48, 50, 58), line=2)
        img.paint(lambda x, y: sd_round_rect(x - hw + 3 * PX, y, 5 * PX, img.h - 8, 2 * PX), (120, 124, 132),
                  (60, 62, 70), line=2)
        img.paint(lambda x, y: sd_circle(x + hw * 0.05, y, 4.5 * PX), (235, 200, 110), metal, line=2)
    else:
        img.paint(lambda x, y: sd_round_rect(x + 3 * PX, y, img.w - 8 * PX, 2.5 * PX, 4), (140, 100, 60),
                  (90, 60, 35), shine=False)
        img.paint(lambda x, y: sd_circle(x - hw + 6 * PX, y, 5 * PX), (255, 220, 120), (230, 80, 30), line=2)
    return img


def dark(colour, k=0.6):
    return tuple(v * k for v in colour)


# Silhouette parts, in design points: (width, height) of each picture.
HAT_SIZES = {"cap": (26, 40), "brim": (44, 42)}
BEARD_SIZE = (22, 20)
ROBE_SIZE = (34, 42)


def draw_silhouette(palette, parts):
    """Adds the hero's own parts (hat, beard, robe, a broader body) to the figure's pictures."""
    if "bodyWidth" in palette:
        body = Image(palette["bodyWidth"] * PX, 44 * PX)
        body.paint(lambda x, y: sd_round_rect(x, y, body.w - 6, body.h - 6, 12 * PX), palette["cloth"],
                   dark(palette["cloth"]))
        body.paint(lambda x, y: sd_round_rect(x, y - body.h * 0.18, body.w - 6, 6 * PX, 2 * PX), (120, 84, 48),
                   (80, 52, 30), shine=False)
        body.paint(lambda x, y: sd_round_rect(x, y - body.h * 0.18, 6 * PX, 5 * PX, 1 * PX), palette["metal"],
                   dark(palette["metal"]), line=1.5, shine=False)  # buckle
        parts["body"] = body
    hat = palette.get("hat")
    if hat:
        w, h = HAT_SIZES[hat["kind"]]
        img = Image(w * PX, h * PX)
        hw, hh = img.w / 2, img.h / 2
        colour = hat["colour"]
        if hat["kind"] == "cap":
            # A tall cone leaning back, its tip drooping behind the head.
            img.paint(lambda x, y: sd_polygon(x, y, [(-hw + 4, hh - 4), (hw - 4, hh - 4), (-hw * 0.55, -hh + 4)]),
                      colour, dark(colour, 0.55))
            img.paint(lambda x, y: sd_round_rect(x, y - hh + 5 * PX, img.w - 8, 5 * PX, 2 * PX), dark(colour, 0.8),
                      dark(colour, 0.5), shine=False)
        else:
            # A wide brim under a crooked cone, with two gold stars.
            img.paint(lambda x, y: sd_polygon(x, y, [(-hw * 0.45, hh - 6 * PX), (hw * 0.45, hh - 6 * PX),
                                                      (hw * 0.25, -hh * 0.2), (hw * 0.55, -hh + 4)]),
                      colour, dark(colour, 0.5))
            img.paint(lambda x, y: sd_round_rect(x, y - hh + 4 * PX, img.w - 8, 5 * PX, 2.5 * PX), dark(colour, 1.2),
                      dark(colour, 0.6), shine=False)
            for sx, sy in ((-0.1, 0.15), (0.25, -0.25)):
                img.paint(lambda x, y, sx=sx, sy=sy: sd_circle(x - sx * img.w, y - sy * img.h, 1.8 * PX),
                          (255, 230, 120), (230, 180, 60), line=1, shine=False)
        parts["hat"] = img
    if "beard" in palette:
        w, h = BEARD_SIZE
        img = Image(w * PX, h * PX)
        hw, hh = img.w / 2, img.h / 2
        img.paint(lambda x, y: sd_polygon(x, y, [(-hw + 4, -hh + 4), (hw - 4, -hh + 4), (hw * 0.3, hh - 4),
                                                  (-hw * 0.3, hh - 4)]), palette["beard"], dark(palette["beard"], 0.75))
        parts["beard"] = img
    if palette.get("robe"):
        w, h = ROBE_SIZE
        img = Image(w * PX, h * PX)
        hw, hh = img.w / 2, img.h / 2
        cloth = palette["cloth"]
        img.paint(lambda x, y: sd_polygon(x, y, [(-hw * 0.6, -hh + 4), (hw * 0.6, -hh + 4), (hw - 4, hh - 4),
                                                  (-hw + 4, hh - 4)]), dark(cloth, 0.9), dark(cloth, 0.45))
        img.paint(lambda x, y: sd_round_rect(x, y - hh + 4 * PX, img.w - 8, 3 * PX, 1.5 * PX), palette["metal"],
                  dark(palette["metal"]), line=1.5, shine=False)  # hem
        parts["robe"] = img


def add_silhouette_slots(palette, data):
    P = lambda v: round(v * PX, 3)
    default = data["skins"]["default"]
    slots = data["slots"]
    names = [slot["name"] for slot in slots]
    f = palette["facing"]
    if "bodyWidth" in palette:
        default["body"]["body"]["width"] = P(palette["bodyWidth"])
    added = []
    if palette.get("robe"):
        # Over the legs, under the body: it hangs from the hip to the ground.
        w, h = ROBE_SIZE
        added.append((names.index("body"), {"name": "robe", "bone": "hip", "attachment": "robe"}))
        default["robe"] = {"robe": {"x": 0, "y": P(-h / 2 + 6), "width": P(w), "height": P(h), "path": "robe"}}
    if "beard" in palette:
        w, h = BEARD_SIZE
        added.append((names.index("head") + 1, {"name": "beard", "bone": "Head", "attachment": "beard"}))
        default["beard"] = {"beard": {"x": P(3 * f), "y": P(-3), "width": P(w), "height": P(h), "path": "beard"}}
    if "hat" in palette:
        w, h = HAT_SIZES[palette["hat"]["kind"]]
        added.append((names.index("head") + 1, {"name": "hat", "bone": "Head", "attachment": "hat"}))
        default["hat"] = {"hat": {"x": 0, "y": P(16 + h / 2), "width": P(w), "height": P(h), "path": "hat"}}
    for index, slot in sorted(added, key=lambda entry: -entry[0]):
        slots.insert(index, slot)
    # The new parts fade in and flicker with the rest of the figure.
    for animation in ("Appear", "Teleport"):
        track = data["animations"][animation]["slots"]
        sample = track["head"]
        for _, slot in added:
            track[slot["name"]] = copy.deepcopy(sample)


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
            slot["attachment"] = "weapon/" + palette["weapon"]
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
    # The launcher kicks back hard: shoulder and torso recoil, the grenade leaves at the kick.
    animations["Attack_Launcher"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.2, aim + 3), (0.3, aim + 18), (0.9, aim),
                                         curve=EASE)},
        "torso": {"rotate": keys("rotate", (0, 0), (0.3, 7 * f), (0.9, 0))},
        "hip": {"translate": keys("translate", (0, 0, 0), (0.3, P(-3 * f), 0), (0.9, 0, 0), curve=EASE)}},
        "events": [{"time": 0.3, "name": "Fire"}]}
    animations["Reload"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.3, 20 * f), (0.6, aim), curve=EASE)},
        "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.3, 70 * f), (0.6, 0), curve=EASE)}}}
    # Breaking the launcher open: the barrel tips down, the other hand feeds the drum.
    animations["Reload_Launcher"] = {"bones": {
        "RightShoulder": {"rotate": keys("rotate", (0, aim), (0.25, 40 * f), (0.7, 40 * f), (1.0, aim),
                                         curve=EASE)},
        "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.3, 50 * f), (0.45, 30 * f), (0.6, 50 * f), (1.0, 0),
                                        curve=EASE)},
        "Head": {"rotate": keys("rotate", (0, 0), (0.3, -10 * f), (1.0, 0))}}}
    animations["Cast_Spell"] = cast_animation(palette, animations["Cast"])
    data["events"]["Fire"] = {}
    add_silhouette_slots(palette, data)
    return data


def cast_animation(palette, base):
    """Each hero casts in his own way; "Fire" is when the spell leaves."""
    f = palette["facing"]
    style = palette.get("cast", "hands")
    if style == "lob":
        # An underhand throw with the free hand while the launcher stays level.
        cast = {"bones": {
            "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.25, -50 * f), (0.45, 120 * f), (0.7, 0),
                                            curve=EASE)},
            "torso": {"rotate": keys("rotate", (0, 0), (0.25, 6 * f), (0.45, -8 * f), (0.7, 0))},
            "Head": {"rotate": keys("rotate", (0, 0), (0.45, 8 * f), (0.7, 0))}},
            "events": [{"time": 0.45, "name": "Fire"}]}
    elif style == "staff":
        # Both arms raise the staff high; the head glows while the spell gathers.
        cast = {"bones": {
            "RightShoulder": {"rotate": keys("rotate", (0, 90 * f), (0.35, 175 * f), (0.6, 150 * f), (1.0, 90 * f),
                                             curve=EASE)},
            "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.35, 150 * f), (0.6, 120 * f), (1.0, 0), curve=EASE)},
            "torso": {"rotate": keys("rotate", (0, 0), (0.35, -5 * f), (1.0, 0))}},
            "slots": {"head": {"color": keys("color", (0, "ffffffff"), (0.55, "c0a0ffff"), (1.0, "ffffffff"))}},
            "events": [{"time": 0.6, "name": "Fire"}]}
    else:
        cast = copy.deepcopy(base)
        cast["events"] = [{"time": 0.5, "name": "Fire"}]
    return cast


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    data_dir, image_dir = os.path.join(root, "SpineData"), os.path.join(root, "SpineImages")
    os.makedirs(data_dir, exist_ok=True)
    os.makedirs(image_dir, exist_ok=True)
    for name, palette in HEROES.items():
        parts = skelgen.make_parts(palette)
        draw_silhouette(palette, parts)
        for attachment, kind in WEAPONS.items():
            parts["weapon/" + attachment] = draw_weapon(kind, palette["metal"])
        skelgen.write_atlas(image_dir, name, parts)
        with open(os.path.join(data_dir, name + ".json"), "w") as f:
            json.dump(hero_skeleton(palette), f, indent=1)
        print("wrote", name)


if __name__ == "__main__":
    main()
