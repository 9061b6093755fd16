#!/usr/bin/env python3
"""Writes the demo skeletons (a body, a head, two arms with a weapon slot, legs) with the
animations the game plays, plus their atlases and generated placeholder art.

Usage: tools/skelgen/skelgen.py [GameResources directory]
Only the standard library is used; PNGs are encoded by hand with zlib.
"""
import json
import math
import os
import struct
import sys
import zlib

PX = 4  # art is authored at four times design size (prefabs load at Scale × 0.25)


# --- PNG -------------------------------------------------------------------------------------

def write_png(path, width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- Shapes: signed distances (negative inside), in pixels ---------------------------------

def sd_round_rect(x, y, w, h, r):
    qx, qy = abs(x) - w / 2 + r, abs(y) - h / 2 + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def sd_circle(x, y, r):
    return math.hypot(x, y) - r


def sd_capsule(x, y, w, h):
    r = w / 2
    qy = max(abs(y) - (h / 2 - r), 0)
    return math.hypot(x, qy) - r


def sd_polygon(x, y, points):
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, sdf, top, bottom, outline=(30, 24, 28), line=3.0, shine=True):
        """Fills a shape with a vertical gradient, a dark outline and a soft highlight."""
        for j in range(self.h):
            for i in range(self.w):
                x, y = i + 0.5 - self.w / 2, j + 0.5 - self.h / 2
                d = sdf(x, y)
                cover = max(0.0, min(1.0, 0.5 - d))
                if cover <= 0:
                    continue
                colour = mix(top, bottom, j / max(1, self.h - 1))
                if shine:
                    glow = max(0.0, 1 - math.hypot(x + self.w * 0.18, y + self.h * 0.22) / (0.45 * max(self.w, self.h)))
                    colour = mix(colour, (255, 255, 255), 0.35 * glow)
                edge = max(0.0, min(1.0, d + line + 0.5))
                colour = mix(colour, outline, edge)
                p = self.px[j * self.w + i]
                a = cover + p[3] * (1 - cover)
                for c in range(3):
                    p[c] = (colour[c] * cover + p[c] * p[3] * (1 - cover)) / a if a > 0 else 0
                p[3] = a


def make_parts(palette):
    skin, cloth, metal = palette["skin"], palette["cloth"], palette["metal"]
    dark = lambda c, k=0.6: tuple(v * k for v in c)
    parts = {}

    body = Image(28 * PX, 44 * PX)
    body.paint(lambda x, y: sd_round_rect(x, y, body.w - 6, body.h - 6, 9 * PX), cloth, dark(cloth))
    body.paint(lambda x, y: sd_round_rect(x, y - body.h * 0.18, body.w - 6, 5 * PX, 2 * PX), (120, 84, 48),
               (80, 52, 30), shine=False)  # belt
    parts["body"] = body

    head = Image(28 * PX, 28 * PX)
    head.paint(lambda x, y: sd_circle(x, y, head.w / 2 - 3), skin, dark(skin, 0.7))
    eye_x = 5 * PX * palette["facing"]
    head.paint(lambda x, y: sd_circle(x - eye_x, y + 2 * PX, 2.4 * PX), palette["eyes"], palette["eyes"], line=1.5,
               shine=False)
    head.paint(lambda x, y: sd_round_rect(x - eye_x * 0.8, y - 6 * PX, 7 * PX, 1.6 * PX, 0.8 * PX), (40, 20, 20),
               (40, 20, 20), line=0.5, shine=False)
    parts["head"] = head

    arm = Image(10 * PX, 34 * PX)
    arm.paint(lambda x, y: sd_capsule(x, y, arm.w - 6, arm.h - 6), skin, dark(skin, 0.75))
    parts["arm"] = arm

    leg = Image(12 * PX, 36 * PX)
    leg.paint(lambda x, y: sd_capsule(x, y, leg.w - 6, leg.h - 6), dark(cloth, 0.8), dark(cloth, 0.45))
    parts["leg"] = leg

    # Weapons lie along +x, the handle at the left.
    sword = Image(52 * PX, 10 * PX)
    hw, hh = sword.w / 2, sword.h / 2
    sword.paint(lambda x, y: sd_polygon(x, y, [(-hw * 0.45, -hh * 0.45), (hw * 0.8, -hh * 0.45), (hw - 4, 0),
                                                (hw * 0.8, hh * 0.45), (-hw * 0.45, hh * 0.45)]), (235, 240, 250),
                metal, line=2)
    sword.paint(lambda x, y: sd_round_rect(x + hw * 0.7, y, hw * 0.5, sword.h * 0.4, 4), (110, 70, 40), (70, 40, 20),
                shine=False)
    sword.paint(lambda x, y: sd_round_rect(x + hw * 0.45, y, 2.5 * PX, sword.h - 6, 4), (220, 180, 60),
                (150, 110, 30), line=2, shine=False)
    parts["weapon/Sword"] = sword

    axe = Image(40 * PX, 22 * PX)
    aw, ah = axe.w / 2, axe.h / 2
    axe.paint(lambda x, y: sd_round_rect(x, y, axe.w - 8, 3 * PX, 4), (120, 80, 45), (75, 45, 25), shine=False)
    axe.paint(lambda x, y: sd_polygon(x, y, [(aw * 0.35, -ah * 0.2), (aw - 4, -ah + 4), (aw - 10, ah - 4),
                                              (aw * 0.35, ah * 0.2)]), (230, 232, 240), metal, line=2)
    parts["weapon/Axe"] = axe

    staff = Image(56 * PX, 12 * PX)
    sw = staff.w / 2
    staff.paint(lambda x, y: sd_round_rect(x + 3 * PX, y, staff.w - 8 * PX, 2.5 * PX, 4), (140, 100, 60),
                (90, 60, 35), shine=False)
    staff.paint(lambda x, y: sd_circle(x - sw + 6 * PX, y, 5 * PX), (200, 240, 255), (60, 120, 220), line=2)
    parts["weapon/Staff"] = staff

    for alt in palette.get("alts", []):
        alt_body = Image(body.w, body.h)
        alt_body.paint(lambda x, y: sd_round_rect(x, y, body.w - 6, body.h - 6, 9 * PX), alt["cloth"],
                       dark(alt["cloth"]))
        alt_head = Image(head.w, head.h)
        alt_head.paint(lambda x, y: sd_circle(x, y, head.w / 2 - 3), alt["skin"], dark(alt["skin"], 0.7))
        alt_head.paint(lambda x, y: sd_circle(x - eye_x, y + 2 * PX, 2.4 * PX), palette["eyes"], palette["eyes"],
                       line=1.5, shine=False)
        # Wounds: dark red gashes, more of them on the worse skins.
        for k, (wx, wy) in enumerate(WOUNDS[:alt.get("wounds", 0)]):
            r = (2.2 + (k % 3) * 0.8) * PX
            alt_body.paint(lambda x, y, wx=wx, wy=wy, r=r: sd_round_rect(x - wx * body.w, y - wy * body.h, r * 2.4, r,
                                                                          r / 2),
                           (150, 20, 20), (90, 10, 10), outline=(60, 10, 10), line=1.5, shine=False)
            if k % 2 == 0:
                alt_head.paint(lambda x, y, wx=wx, wy=wy, r=r: sd_circle(x + wx * head.w * 0.8, y - wy * head.h * 0.5,
                                                                         r * 0.7),
                               (140, 25, 25), (90, 10, 10), outline=(60, 10, 10), line=1.2, shine=False)
        parts[alt["name"] + "/body"] = alt_body
        parts[alt["name"] + "/head"] = alt_head
    return parts


# Where wounds go on the worse skins (fractions of the part, from its centre).
WOUNDS = [(0.15, -0.2), (-0.2, 0.1), (0.05, 0.3), (-0.1, -0.35), (0.22, 0.18), (-0.25, -0.05)]


def pack(parts, page_width=512, pad=2):
    """Shelf packing, tallest first. Returns ({name: (x, y)}, page height)."""
    placed, x, y, shelf = {}, pad, pad, 0
    for name in sorted(parts, key=lambda n: (-parts[n].h, n)):
        img = parts[name]
        if x + img.w + pad > page_width:
            x, y, shelf = pad, y + shelf + pad, 0
        placed[name] = (x, y)
        x += img.w + pad
        shelf = max(shelf, img.h)
    height = 1
    while height < y + shelf + pad:
        height *= 2
    return placed, height


def write_atlas(out_dir, name, parts):
    placed, height = pack(parts)
    width = 512
    pixels = bytearray(width * height * 4)
    for part, (px, py) in placed.items():
        img = parts[part]
        for j in range(img.h):
            for i in range(img.w):
                r, g, b, a = img.px[j * img.w + i]
                o = ((py + j) * width + px + i) * 4
                pixels[o:o + 4] = bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
    write_png(os.path.join(out_dir, name + ".png"), width, height, pixels)
    lines = ["", name + ".png", "size: %d,%d" % (width, height), "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for part in sorted(placed):
        img, (px, py) = parts[part], placed[part]
        lines += [part, "  rotate: false", "  xy: %d, %d" % (px, py), "  size: %d, %d" % (img.w, img.h),
                  "  orig: %d, %d" % (img.w, img.h), "  offset: 0, 0", "  index: -1"]
    with open(os.path.join(out_dir, name + ".atlas"), "w") as f:
        f.write("\n".join(lines) + "\n")


# --- Skeleton ------------------------------------------------------------------------------

def keys(kind, *frames, curve=None):
    out = []
    for frame in frames:
        t, values = frame[0], frame[1:]
        key = {"time": t}
        if kind == "rotate":
            key["angle"] = values[0]
        elif kind == "color":
            key["color"] = values[0]
        else:
            key["x"], key["y"] = values
        if curve is not None and frame is not frames[-1]:
            key["curve"] = curve
        out.append(key)
    return out


EASE = [0.25, 0.0, 0.75, 1.0]


def skeleton(palette, weapon):
    f = palette["facing"]
    P = lambda v: round(v * PX, 3)
    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": P(38)},
        {"name": "leftLeg", "parent": "hip", "x": P(-5 * f), "length": P(34)},
        {"name": "rightLeg", "parent": "hip", "x": P(5 * f), "length": P(34)},
        {"name": "torso", "parent": "hip", "y": P(4), "length": P(42)},
        {"name": "Head", "parent": "torso", "y": P(42), "length": P(26)},
        {"name": "LeftShoulder", "parent": "torso", "x": P(-9 * f), "y": P(36), "length": P(28)},
        {"name": "leftHand", "parent": "LeftShoulder", "y": P(-28)},
        {"name": "RightShoulder", "parent": "torso", "x": P(9 * f), "y": P(36), "length": P(28)},
        {"name": "rightHand", "parent": "RightShoulder", "y": P(-28)},
        {"name": "bullet", "parent": "rightHand", "y": P(-44)},
        {"name": "spawn", "parent": "root", "x": P(30 * f), "y": P(30)},
    ]
    if palette.get("rootWalk"):
        # Leg tips: the walk's keyed events name the foot on the ground (see "Move" below).
        bones += [{"name": "leftFoot", "parent": "leftLeg", "y": P(-34)},
                  {"name": "rightFoot", "parent": "rightLeg", "y": P(-34)}]
    slots = [
        {"name": "leftArm", "bone": "LeftShoulder", "attachment": "arm", "color": "d8d8d8ff"},
        {"name": "leftLeg", "bone": "leftLeg", "attachment": "leg"},
        {"name": "rightLeg", "bone": "rightLeg", "attachment": "leg"},
        {"name": "body", "bone": "torso", "attachment": "body"},
        {"name": "head", "bone": "Head", "attachment": "head"},
        # A monster that fights with its own body (fists, a burst) holds nothing.
        {"name": "weapon", "bone": "rightHand", **({"attachment": "weapon/" + weapon} if weapon else {})},
        {"name": "rightArm", "bone": "RightShoulder", "attachment": "arm"},
        {"name": "hitbox", "bone": "root", "attachment": "hitbox"},
    ]
    region = lambda path, x, y, w, h, **extra: dict({"x": P(x), "y": P(y), "width": P(w), "height": P(h),
                                                     "path": path}, **extra)
    weapon_sizes = {"Sword": (52, 10), "Axe": (40, 22), "Staff": (56, 12)}
    default = {
        "leftArm": {"arm": region("arm", 0, -14, 10, 34)},
        "rightArm": {"arm": region("arm", 0, -14, 10, 34)},
        "leftLeg": {"leg": region("leg", 0, -17, 12, 36)},
        "rightLeg": {"leg": region("leg", 0, -17, 12, 36)},
        "body": {"body": region("body", 0, 20, 28, 44)},
        "head": {"head": region("head", 0, 12, 28, 28)},
        "weapon": {"weapon/" + w: region("weapon/" + w, 0, -size[0] / 2 + 6, size[0], size[1], rotation=-90)
                   for w, size in weapon_sizes.items()},
        "hitbox": {"hitbox": {"type": "boundingbox", "vertexCount": 4,
                              "vertices": [P(-16), 0, P(16), 0, P(16), P(110), P(-16), P(110)]}},
    }
    skins = {"default": default}
    for alt in palette.get("alts", []):
        name = alt["name"]
        skins[name] = {"body": {"body": region(name + "/body", 0, 20, 28, 44)},
                       "head": {"head": region(name + "/head", 0, 12, 28, 28)}}

    arms_forward = palette.get("armsForward", 0) * f
    animations = {
        "Stand": {"bones": {
            "torso": {"translate": keys("translate", (0, 0, 0), (0.6, 0, P(1.5)), (1.2, 0, 0), curve=EASE)},
            "Head": {"rotate": keys("rotate", (0, 0), (0.6, -4 * f), (1.2, 0), curve=EASE)},
            "LeftShoulder": {"rotate": keys("rotate", (0, arms_forward), (0.6, arms_forward + 3), (1.2, arms_forward))},
            "RightShoulder": {"rotate": keys("rotate", (0, arms_forward), (0.6, arms_forward - 3),
                                             (1.2, arms_forward))},
            "hip": {"rotate": keys("rotate", (0, 0)), "translate": keys("translate", (0, 0, 0))},
            "leftLeg": {"rotate": keys("rotate", (0, 0))},
            "rightLeg": {"rotate": keys("rotate", (0, 0))}}},
        "Move": {"bones": {
            "leftLeg": {"rotate": keys("rotate", (0, 25), (0.4, -25), (0.8, 25), curve=EASE)},
            "rightLeg": {"rotate": keys("rotate", (0, -25), (0.4, 25), (0.8, -25), curve=EASE)},
            "LeftShoulder": {"rotate": keys("rotate", (0, arms_forward - 18), (0.4, arms_forward + 18),
                                            (0.8, arms_forward - 18), curve=EASE)},
            "RightShoulder": {"rotate": keys("rotate", (0, arms_forward + 18), (0.4, arms_forward - 18),
                                             (0.8, arms_forward + 18), curve=EASE)},
            "hip": {"rotate": keys("rotate", (0, 0)), "translate": keys(
                "translate", (0, 0, 0), (0.2, 0, P(2)), (0.4, 0, 0), (0.6, 0, P(2)), (0.8, 0, 0))},
            "Head": {"rotate": keys("rotate", (0, 2 * f), (0.4, -2 * f), (0.8, 2 * f))}}},
        "Attack": {"bones": {
            "RightShoulder": {"rotate": keys("rotate", (0, 0), (0.2, 150 * f), (0.35, 70 * f), (0.6, 0), curve=EASE)},
            "torso": {"rotate": keys("rotate", (0, 0), (0.2, -6 * f), (0.35, 8 * f), (0.6, 0))}},
            "events": [{"time": 0.35, "name": "Fire"}]},
        "Cast": {"bones": {
            "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.3, 165 * f), (0.5, 90 * f), (0.8, 0), curve=EASE)},
            "RightShoulder": {"rotate": keys("rotate", (0, 0), (0.3, 165 * f), (0.5, 90 * f), (0.8, 0), curve=EASE)},
            "Head": {"rotate": keys("rotate", (0, 0), (0.3, 10 * f), (0.5, -5 * f), (0.8, 0))}},
            "slots": {"head": {"color": keys("color", (0, "ffffffff"), (0.5, "ffe0a0ff"), (0.8, "ffffffff"))}},
            "events": [{"time": 0.5, "name": "Cast"}]},
        "Death": {"bones": {
            "hip": {"rotate": keys("rotate", (0, 0), (0.6, -85 * f), curve=EASE),
                    "translate": keys("translate", (0, 0, 0), (0.6, P(-10 * f), P(-26)), curve=EASE)},
            "Head": {"rotate": keys("rotate", (0, 0), (0.6, 20 * f), (1.0, 10 * f))},
            "leftLeg": {"rotate": keys("rotate", (0, 0), (0.6, 30 * f))},
            "rightLeg": {"rotate": keys("rotate", (0, 0), (0.6, 10 * f))},
            "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.6, 120 * f))},
            "RightShoulder": {"rotate": keys("rotate", (0, 0), (0.6, 100 * f))}},
            "slots": {"body": {"color": keys("color", (0, "ffffffff"), (1.0, "a8a8a8ff"))},
                      "weapon": {"attachment": [{"time": 0.5, "name": None}]}}},
    }
    if palette.get("hurtAnimations"):
        # Skin transitions (a flinch) and a second death, falling backwards.
        for name, strength in (("Damage_1", 1.0), ("Damage_2", 1.6)):
            animations[name] = {"bones": {
                "torso": {"rotate": keys("rotate", (0, 0), (0.08, 12 * f * strength), (0.3, 0), curve=EASE)},
                "Head": {"rotate": keys("rotate", (0, 0), (0.1, -18 * f * strength), (0.3, 0), curve=EASE)}},
                "slots": {"head": {"color": keys("color", (0, "ffffffff"), (0.1, "ff9090ff"), (0.3, "ffffffff"))}}}
        animations["Death2"] = {"bones": {
            "hip": {"rotate": keys("rotate", (0, 0), (0.2, -10 * f), (0.7, 88 * f), curve=EASE),
                    "translate": keys("translate", (0, 0, 0), (0.7, P(14 * f), P(-28)), curve=EASE)},
            "Head": {"rotate": keys("rotate", (0, 0), (0.7, -25 * f))},
            "leftLeg": {"rotate": keys("rotate", (0, 0), (0.7, -20 * f))},
            "rightLeg": {"rotate": keys("rotate", (0, 0), (0.7, -35 * f))},
            "LeftShoulder": {"rotate": keys("rotate", (0, 0), (0.7, -140 * f))},
            "RightShoulder": {"rotate": keys("rotate", (0, 0), (0.7, -120 * f))}},
            "slots": {"body": {"color": keys("color", (0, "ffffffff"), (1.0, "a0a0a0ff"))},
                      "weapon": {"attachment": [{"time": 0.3, "name": None}]}}}
    if palette.get("selfExplosion"):
        # The bomber's end: it swells, glows white-hot and is gone in the blast.
        glow = {name: {"color": keys("color", (0, "ffffffff"), (0.25, "ffd080ff"), (0.4, "ffffff00"))}
                for name in [slot["name"] for slot in slots if slot["name"] != "hitbox"]}
        animations["SelfExplosion"] = {"bones": {
            "root": {"scale": keys("scale", (0, 1, 1), (0.25, 1.5, 1.4), (0.4, 1.8, 0.4), curve=EASE)}},
            "slots": glow}
    if palette.get("bossDeath"):
        # A boss goes down slowly: it staggers, drops to its knees, topples and crumbles away.
        crumble = {name: {"color": keys("color", (0, "ffffffff"), (1.2, "c0b0a0ff"), (2.0, "c0b0a000"))}
                   for name in [slot["name"] for slot in slots if slot["name"] != "hitbox"]}
        animations["Collapse"] = {"bones": {
            "torso": {"rotate": keys("rotate", (0, 0), (0.2, 8 * f), (0.4, -8 * f), (0.6, 6 * f), (1.2, -70 * f),
                                     curve=EASE)},
            "hip": {"translate": keys("translate", (0, 0, 0), (0.6, 0, P(-14)), (1.2, P(-6 * f), P(-30)),
                                      (2.0, P(-6 * f), P(-40)), curve=EASE)},
            "Head": {"rotate": keys("rotate", (0, 0), (0.6, -20 * f), (1.2, 25 * f))},
            "leftLeg": {"rotate": keys("rotate", (0, 0), (0.6, 60 * f))},
            "rightLeg": {"rotate": keys("rotate", (0, 0), (0.6, -40 * f))},
            "LeftShoulder": {"rotate": keys("rotate", (0, 0), (1.2, 150 * f))},
            "RightShoulder": {"rotate": keys("rotate", (0, 0), (1.2, 130 * f))}},
            "slots": dict(crumble, weapon={"attachment": [{"time": 0.6, "name": None}]})}
    # Entering play: the unit rises out of the ground and fades in.
    shown = [slot["name"] for slot in slots if slot["name"] != "hitbox"]
    fade_in = {name: {"color": keys("color", (0, "ffffff00"), (0.5, "ffffffff"))} for name in shown}
    animations["Appear"] = {"bones": {
        "hip": {"translate": keys("translate", (0, 0, P(-40)), (0.6, 0, 0), curve=EASE)}},
        "slots": fade_in}
    # Teleporting: squeezed into a flicker, moved at the "Teleport" event half-way, back again.
    flicker = {name: {"color": keys("color", (0, "ffffffff"), (0.3, "ffffff00"), (0.6, "ffffffff"))}
               for name in shown}
    animations["Teleport"] = {"bones": {
        "root": {"scale": keys("scale", (0, 1, 1), (0.3, 0.3, 1.5), (0.6, 1, 1), curve=EASE)}},
        "slots": flicker, "events": [{"time": 0.3, "name": "Teleport"}]}
    events = {"Fire": {}, "Cast": {}, "Teleport": {}}
    if palette.get("rootWalk"):
        # Root-bone walk: while a foot is planted its leg swings back under the body, so keeping
        # that foot still moves the unit. Each event names the foot that lands.
        plants = [(0, "rightFoot"), (0.4, "leftFoot")] if f < 0 else [(0, "leftFoot"), (0.4, "rightFoot")]
        animations["Move"]["events"] = [{"time": t, "name": name} for t, name in plants]
        events.update({"leftFoot": {}, "rightFoot": {}})
    return {
        "skeleton": {"width": P(40), "height": P(110), "generator": "tools/skelgen"},
        "bones": bones, "slots": slots, "skins": skins,
        "events": events,
        "animations": animations,
    }


# --- Blink: the flash where a teleporting unit vanishes and arrives ----------------------------

def make_blink_parts():
    parts = {}
    glow = Image(40 * PX, 40 * PX)
    r = glow.w / 2 - 2
    glow.paint(lambda x, y: sd_circle(x, y, r), (235, 245, 255), (120, 170, 255), outline=(70, 90, 200), line=2)
    parts["glow"] = glow
    ring = Image(56 * PX, 20 * PX)
    ring.paint(lambda x, y: abs(math.hypot(x / (ring.w / 2 - 4), y / (ring.h / 2 - 4)) - 0.8) * ring.h * 0.4 - 3,
               (200, 220, 255), (90, 120, 240), outline=(40, 60, 160), line=1.5, shine=False)
    parts["ring"] = ring
    return parts


def blink_skeleton():
    P = lambda v: round(v * PX, 3)
    bones = [{"name": "root"}, {"name": "glow", "parent": "root", "y": P(40)}, {"name": "ring", "parent": "root"}]
    slots = [{"name": "ring", "bone": "ring", "attachment": "ring"},
             {"name": "glow", "bone": "glow", "attachment": "glow"}]
    default = {"ring": {"ring": {"width": P(56), "height": P(20), "path": "ring"}},
               "glow": {"glow": {"width": P(40), "height": P(40), "path": "glow"}}}

    def burst(start_scale, end_scale, start_alpha, end_alpha):
        return {"bones": {
            "glow": {"scale": keys("scale", (0, start_scale, start_scale * 1.6), (0.4, end_scale, end_scale * 1.6),
                                   curve=EASE)},
            "ring": {"scale": keys("scale", (0, start_scale * 1.2, start_scale), (0.4, end_scale * 1.2, end_scale))}},
            "slots": {name: {"color": keys("color", (0, "ffffff" + start_alpha), (0.4, "ffffff" + end_alpha))}
                      for name in ("glow", "ring")}}

    return {
        "skeleton": {"width": P(56), "height": P(80), "generator": "tools/skelgen"},
        "bones": bones, "slots": slots, "skins": {"default": default}, "events": {},
        # Arriving: a flash that opens up and fades; vanishing: the flash closes in on the spot.
        "animations": {"appear": burst(0.2, 1.4, "ff", "00"), "disappear": burst(1.4, 0.1, "60", "ff")},
    }


CHARACTERS = {
    # The stand-in renderer for prefabs without art: a small armoured figure facing right.
    "CriticalDamage": ({"facing": 1, "skin": (236, 196, 160), "cloth": (190, 50, 50), "metal": (120, 130, 150),
                        "eyes": (30, 30, 40)}, "Sword"),
    # The loading-screen monster: a zombie walking left, arms forward, with a second skin.
    "Zombie": ({"facing": -1, "skin": (140, 190, 120), "cloth": (90, 100, 140), "metal": (110, 110, 120),
                "eyes": (220, 40, 30), "armsForward": 80, "hurtAnimations": True,
                # Skins from intact to most damaged, and the ghoul's.
                "alts": [{"name": "Whole", "skin": (140, 190, 120), "cloth": (90, 100, 140)},
                         {"name": "Ragged", "skin": (128, 174, 108), "cloth": (84, 90, 122), "wounds": 3},
                         {"name": "Torn", "skin": (116, 156, 96), "cloth": (76, 80, 104), "wounds": 6},
                         {"name": "Pale", "skin": (200, 210, 190), "cloth": (120, 80, 70)}]}, "Axe"),
    # A heavy brute walking left whose walk carries it (root-bone motion on its feet).
    "Ogre": ({"facing": -1, "skin": (150, 160, 110), "cloth": (110, 80, 50), "metal": (100, 100, 110),
              "eyes": (250, 200, 40), "armsForward": 20, "rootWalk": True}, "Axe"),
    # A pale drifting caster: it floats to a height of the field and casts from there.
    "Wisp": ({"facing": -1, "skin": (190, 225, 240), "cloth": (120, 170, 220), "metal": (210, 230, 250),
              "eyes": (40, 90, 200), "armsForward": 60}, "Sword"),
    # A ghoul: a gaunt grey corpse-eater with a cleaver that rises again as a zombie.
    "Ghoul": ({"facing": -1, "skin": (170, 175, 160), "cloth": (70, 60, 55), "metal": (150, 140, 130),
               "eyes": (250, 250, 120), "armsForward": 70}, "Axe"),
    # A guard of the dead: rusted armour and a sword, marching in troops.
    "Guard": ({"facing": -1, "skin": (120, 150, 110), "cloth": (120, 110, 100), "metal": (150, 110, 70),
               "eyes": (240, 120, 30), "armsForward": 10}, "Sword"),
    # A spitter: a bloated green thing that spits acid at the wall from afar.
    "Spitter": ({"facing": -1, "skin": (120, 170, 60), "cloth": (60, 90, 40), "metal": (90, 160, 60),
                 "eyes": (255, 240, 60), "armsForward": 30}, "Staff"),
    # A shaman: bone-white paint on red robes, a staff to ward its allies.
    "Shaman": ({"facing": -1, "skin": (210, 200, 170), "cloth": (150, 40, 40), "metal": (230, 200, 120),
                "eyes": (80, 220, 250), "armsForward": 50}, "Staff"),
    # A bomber: a barrel-bellied runner in orange rags that bursts at the wall.
    "Bomber": ({"facing": -1, "skin": (190, 150, 100), "cloth": (220, 120, 30), "metal": (80, 80, 80),
                "eyes": (255, 60, 30), "armsForward": 60, "selfExplosion": True}, None),
    # The boss of the first chapter: a stone giant that cracks as it is hurt and crumbles at its end.
    "StoneGiant": ({"facing": -1, "skin": (150, 150, 160), "cloth": (90, 90, 110), "metal": (120, 120, 130),
                    "eyes": (255, 120, 40), "armsForward": 15, "hurtAnimations": True, "bossDeath": True,
                    "alts": [{"name": "Whole", "skin": (150, 150, 160), "cloth": (90, 90, 110)},
                             {"name": "Cracked", "skin": (135, 132, 140), "cloth": (80, 78, 96), "wounds": 3},
                             {"name": "Crumbling", "skin": (118, 112, 118), "cloth": (70, 66, 80), "wounds": 6}]},
                   None),
    # A hooded caster that blinks about the field.
    "Blinker": ({"facing": -1, "skin": (200, 170, 210), "cloth": (100, 60, 130), "metal": (170, 140, 200),
                 "eyes": (250, 240, 120), "armsForward": 40}, "Sword"),
}


# --- Crawlers: a body on six legs (the brood and its spiderlings) --------------------------

def make_crawler_parts(palette):
    k, shell, belly = palette["size"], palette["shell"], palette["belly"]
    dark = lambda c, f=0.55: tuple(v * f for v in c)
    S = lambda v: max(4, int(round(v * k * PX)))
    parts = {}
    abdomen = Image(S(64), S(44))
    abdomen.paint(lambda x, y: sd_round_rect(x, y, abdomen.w - 6, abdomen.h - 6, abdomen.h / 2 - 3), shell,
                  dark(shell))
    for i, (bx, by, r) in enumerate(palette.get("eggs", [])):
        abdomen.paint(lambda x, y, bx=bx, by=by, r=r: sd_circle(x - bx * abdomen.w, y - by * abdomen.h, r * k * PX),
                      belly, dark(belly, 0.75), line=1.5)
    parts["abdomen"] = abdomen
    thorax = Image(S(30), S(24))
    thorax.paint(lambda x, y: sd_round_rect(x, y, thorax.w - 6, thorax.h - 6, thorax.h / 2 - 3), dark(shell, 0.85),
                 dark(shell, 0.45))
    parts["thorax"] = thorax
    head = Image(S(22), S(20))
    head.paint(lambda x, y: sd_circle(x, y, min(head.w, head.h) / 2 - 3), dark(shell, 0.7), dark(shell, 0.4))
    for ex, ey in ((-0.18, -0.1), (0.02, -0.16), (-0.3, 0.08), (-0.08, 0.02)):
        head.paint(lambda x, y, ex=ex, ey=ey: sd_circle(x - ex * head.w, y - ey * head.h, max(1.5, 2.2 * k * PX)),
                   palette["eyes"], palette["eyes"], line=1, shine=False)
    parts["head"] = head
    leg = Image(S(6), S(34))
    leg.paint(lambda x, y: sd_capsule(x, y, leg.w - 4, leg.h - 4), dark(shell, 0.6), dark(shell, 0.3), line=2)
    parts["leg"] = leg
    return parts


def crawler(palette):
    k = palette["size"]
    P = lambda v: round(v * k * PX, 3)
    legs = [("legFront", -10), ("legMiddle", 0), ("legBack", 10)]
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": P(24)},
             {"name": "abdomen", "parent": "body", "x": P(24)},
             {"name": "Head", "parent": "body", "x": P(-22), "y": P(2)},
             {"name": "spawn", "parent": "root", "x": P(52), "y": P(18)},
             {"name": "bullet", "parent": "Head", "x": P(-8)}]
    slots = []
    skin = {}
    for side, lean in (("Far", 1), ("Near", -1)):
        for name, x in legs:
            bone = name + side
            bones.append({"name": bone, "parent": "body", "x": P(x), "rotation": -25 * lean * (x / 10 or 0.4)})
            slots.append({"name": bone, "bone": bone, "attachment": "leg",
                          "color": "b0b0b0ff" if side == "Far" else "ffffffff"})
            skin[bone] = {"leg": {"x": 0, "y": P(-15), "width": P(6), "height": P(34), "path": "leg"}}
        if side == "Far":
            slots += [{"name": "abdomen", "bone": "abdomen", "attachment": "abdomen"},
                      {"name": "thorax", "bone": "body", "attachment": "thorax"},
                      {"name": "head", "bone": "Head", "attachment": "head"}]
    skin["abdomen"] = {"abdomen": {"x": P(8), "y": P(4), "width": P(64), "height": P(44), "path": "abdomen"}}
    skin["thorax"] = {"thorax": {"width": P(30), "height": P(24), "path": "thorax"}}
    skin["head"] = {"head": {"width": P(22), "height": P(20), "path": "head"}}
    slots.append({"name": "hitbox", "bone": "root", "attachment": "hitbox"})
    skin["hitbox"] = {"hitbox": {"type": "boundingbox", "vertexCount": 4,
                                 "vertices": [P(-34), 0, P(48), 0, P(48), P(48), P(-34), P(48)]}}

    def leg_cycle(phase_of):
        out = {}
        for side in ("Far", "Near"):
            for i, (name, _) in enumerate(legs):
                a = 18 if (i + (side == "Near")) % 2 == 0 else -18
                out[name + side] = {"rotate": keys("rotate", (0, a), (0.25, -a), (0.5, a), curve=EASE)}
        return out

    move = leg_cycle(None)
    move["body"] = {"translate": keys("translate", (0, 0, 0), (0.125, 0, P(1.5)), (0.25, 0, 0), (0.375, 0, P(1.5)),
                                      (0.5, 0, 0))}
    curl = {name + side: {"rotate": keys("rotate", (0, 0), (0.4, 70 if side == "Far" else -70))}
            for side in ("Far", "Near") for name, _ in legs}
    curl["body"] = {"translate": keys("translate", (0, 0, 0), (0.4, 0, P(-16)), curve=EASE)}
    curl["abdomen"] = {"rotate": keys("rotate", (0, 0), (0.5, 12))}
    animations = {
        "Stand": {"bones": {"abdomen": {"translate": keys("translate", (0, 0, 0), (0.6, P(1), P(1.5)), (1.2, 0, 0),
                                                           curve=EASE)},
                            "Head": {"rotate": keys("rotate", (0, 0), (0.6, 4), (1.2, 0))}}},
        "Move": {"bones": move},
        "Attack": {"bones": {"body": {"translate": keys("translate", (0, 0, 0), (0.15, P(6), 0), (0.3, P(-10), 0),
                                                         (0.5, 0, 0), curve=EASE)},
                             "Head": {"rotate": keys("rotate", (0, 0), (0.3, -15), (0.5, 0))}},
                   "events": [{"time": 0.3, "name": "Fire"}]},
        "Cast": {"bones": {"abdomen": {"rotate": keys("rotate", (0, 0), (0.3, -10), (0.6, 0))}},
                 "events": [{"time": 0.3, "name": "Cast"}]},
        "Spawn": {"bones": {"abdomen": {"translate": keys("translate", (0, 0, 0), (0.2, P(3), P(-2)), (0.4, 0, 0))}}},
        "Death": {"bones": curl,
                  "slots": {"abdomen": {"color": keys("color", (0, "ffffffff"), (0.8, "909090ff"))},
                            "head": {"color": keys("color", (0, "ffffffff"), (0.8, "909090ff"))}}},
    }
    return {
        "skeleton": {"width": P(90), "height": P(50), "generator": "tools/skelgen"},
        "bones": bones, "slots": slots, "skins": {"default": skin},
        "events": {"Fire": {}, "Cast": {}},
        "animations": animations,
    }


CRAWLERS = {
    # The brood: a swollen egg sac on six legs that lays spiderlings from its rear ("spawn" bone).
    "Brood": {"size": 1.0, "shell": (110, 70, 120), "belly": (220, 200, 150), "eyes": (250, 220, 60),
              "eggs": [(0.05, -0.1, 5), (0.22, 0.05, 4), (-0.12, 0.12, 4), (0.3, -0.18, 3)]},
    # A spiderling: small and quick, well under 90 points high.
    "Spiderling": {"size": 0.42, "shell": (80, 60, 90), "belly": (160, 140, 120), "eyes": (250, 80, 60)},
    # The brood mother: a larger, darker sac that calls spiderlings out of the ground.
    "BroodMother": {"size": 1.25, "shell": (70, 40, 50), "belly": (200, 120, 110), "eyes": (120, 250, 120),
                    "eggs": [(0.0, -0.15, 6), (0.2, 0.05, 5), (-0.15, 0.1, 5), (0.28, -0.2, 4), (-0.05, 0.25, 3)]},
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    data_dir, image_dir = os.path.join(root, "SpineData"), os.path.join(root, "SpineImages")
    os.makedirs(data_dir, exist_ok=True)
    os.makedirs(image_dir, exist_ok=True)
    for name, (palette, weapon) in CHARACTERS.items():
        write_atlas(image_dir, name, make_parts(palette))
        with open(os.path.join(data_dir, name + ".json"), "w") as f:
            json.dump(skeleton(palette, weapon), f, indent=1)
        print("wrote", name)
    for name, palette in CRAWLERS.items():
        write_atlas(image_dir, name, make_crawler_parts(palette))
        with open(os.path.join(data_dir, name + ".json"), "w") as f:
            json.dump(crawler(palette), f, indent=1)
        print("wrote", name)
    write_atlas(image_dir, "Blink", make_blink_parts())
    with open(os.path.join(data_dir, "Blink.json"), "w") as f:
        json.dump(blink_skeleton(), f, indent=1)
    print("wrote Blink")


if __name__ == "__main__":
    main()
