#!/usr/bin/python3
"""Writes the battle's layout files (docs/layout-format.md) into GameResources: the battle scene,
its status bars and dropped item, the pause and repair dialogs with their runes, the wall and the
cave, forest and cemetery battlefields. The art they name comes from tools/artgen/battle_art.py.

Usage: python3 tools/layoutgen/battle_layouts.py [GameResources directory]
"""
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
G = "LayoutImages/Game Scene/"
W = "LayoutImages/Wall/"
F = "LayoutImages/Battle Field/"
TITLE_FONT = "Fonts/TItlesFont.fnt"
TEXT_FONT = "Fonts/MinionBM_White.fnt"
SLANT = 1 / 6.3137507
PART_HEIGHT = 200
PART_FOOT_X = 60  # the foot's centre in the part picture (152 wide, leaning right)


def pair(x, y):
    return "{%s, %s}" % (x, y)


def node(kind="Node", **keys):
    result = {"Kind": kind}
    children = keys.pop("children", None)
    for key, value in keys.items():
        result[key] = value
    if children:
        result["Children"] = children
    return result


def sprite(frame, **keys):
    return node("Sprite", Frame=frame, **keys)


def label(text, font=TITLE_FONT, **keys):
    return node("Label", Font=font, Text=text, Alignment="Center", **keys)


def key(time, value, easing=None):
    result = {"Time": float(time), "Value": value}
    if easing:
        result["Easing"] = easing
    return result


def track(node_id, prop, *keys):
    return {"Node": node_id, "Property": prop, "Keys": list(keys)}


def timeline(name, duration, *tracks, next_name=None):
    result = {"Name": name, "Duration": float(duration), "Tracks": list(tracks)}
    if next_name:
        result["Next"] = next_name
    return result


def write(root_dir, name, root, timelines=(), autoplay=None):
    document = {"Version": 1, "Root": root}
    if timelines:
        document["Timelines"] = list(timelines)
    if autoplay:
        document["Autoplay"] = autoplay
    path = os.path.join(root_dir, name + ".layout")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(document, f, fmt=plistlib.FMT_XML, sort_keys=False)
    print("layoutgen: wrote", path)


def menu_button(member, title, frame=G + "dialog_button.png", cls="MenuButton", size=(200, 64), **keys):
    return node(Class=cls, Member=member, ContentSize=pair(*size), Anchor=pair(0.5, 0.5),
                CustomProperties={"Title": title}, children=[
                    node(Member="ContentNode", ContentSize=pair(*size), Anchor=pair(0.5, 0.5),
                         Position=pair("50%", "50%"), children=[
                             sprite(frame, Member="ContentBackground", Position=pair("50%", "50%")),
                             label(title, Member="TitleLabel", Position=pair("50%", "52%"), Scale=0.7)])],
                **keys)


def dialog_timelines(pad_id):
    return [timeline("Appear", 0.3,
                     track(pad_id, "Scale", key(0, 0.4, "BackOut"), key(0.3, 1.0)),
                     track("dim", "Opacity", key(0, 0), key(0.3, 150))),
            timeline("Disappear", 0.2,
                     track(pad_id, "Scale", key(0, 1.0, "EaseIn"), key(0.2, 0.3)),
                     track("dim", "Opacity", key(0, 150), key(0.2, 0)))]


def dim():
    return node("LayerColor", Id="dim", Color="#000000", Opacity=150, ContentSize=pair("100%", "100%"))


def game_scene(root_dir):
    status_bar = node(Class="HeroStatusBar", Id="status", Member="StatusBar", ContentSize=pair(360, 110),
                      Anchor=pair(0, 1), Position=pair(12, "99%"), children=[
                          sprite(G + "status_back.png", Position=pair(235, 72)),
                          node("ClippingNode", Position=pair(119, 59), ContentSize=pair(232, 26),
                               Stencil=node("LayerColor", Color="#ffffff", ContentSize=pair(232, 26)), children=[
                                   sprite(G + "health.png", Member="Health", Anchor=pair(0, 0), Position=pair(0, 0))]),
                          sprite(G + "status_back.png", Position=pair(235, 30), Scale=pair(1, 0.8)),
                          node("ClippingNode", Position=pair(119, 19), ContentSize=pair(232, 22),
                               Stencil=node("LayerColor", Color="#ffffff", ContentSize=pair(232, 22)), children=[
                                   sprite(G + "ammo.png", Member="Ammo", Anchor=pair(0, 0), Position=pair(0, 0),
                                          ScaleY=0.85)]),
                          sprite(G + "Witcher.png", Member="Portret", Position=pair(55, 55), Z=2),
                          node(Member="Effects", ContentSize=pair(240, 40), Anchor=pair(0, 1),
                               Position=pair(119, -4))])
    timer = node(Class="TweenDisplay", Id="timer", Member="Timer", ContentSize=pair(200, 60),
                 Anchor=pair(0.5, 1), Position=pair("50%", "99%"), CustomProperties={"Formatter": "Timer"},
                 children=[sprite(G + "timer_back.png", Position=pair("50%", "50%")),
                           label("45.0", Member="Label", Position=pair("50%", "52%"), Scale=0.9)])
    pause = sprite(G + "pause.png", Id="pause", Member="PauseButton", Anchor=pair(1, 1),
                   Position=pair("99%", "99%"))
    speed = menu_button("SpeedButton", "1x", frame=G + "speed.png", cls="SpeedButton", size=(96, 56),
                        Id="speed", Position=pair("94%", 640))
    # The spell buttons (SpellButton.layout, tools/layoutgen/spell_layouts.py), rightmost first.
    spells = [node("SubFile", File="SpellButton", Member="SpellButton", Position=pair("%d%%" % x, 70))
              for x in (93, 84, 75)]
    root = node(Class="GameScene", ContentSize=pair("100%", "100%"), children=[
        node(Member="GameContentNode", ContentSize=pair("100%", "100%"), children=[
            node(Member="objectsNode", ContentSize=pair("100%", "100%"))]),
        node(Id="hud", ContentSize=pair("100%", "100%"), Z=10, children=[status_bar, timer, pause, speed] + spells)])
    timelines = [
        timeline("BattleStart", 0.6,
                 track("status", "Opacity", key(0, 0), key(0.6, 255)),
                 track("pause", "Scale", key(0, 0.2, "BackOut"), key(0.6, 1.0)),
                 track("speed", "Scale", key(0, 0.2, "BackOut"), key(0.6, 1.0))),
        timeline("BattleEnd", 0.5,
                 track("pause", "Scale", key(0, 1.0, "EaseIn"), key(0.5, 0.0)),
                 track("speed", "Scale", key(0, 1.0, "EaseIn"), key(0.5, 0.0)),
                 track("timer", "Opacity", key(0, 255), key(0.5, 0))),
    ]
    write(root_dir, "GameScene", root, timelines)


def simple_status_bar(root_dir):
    root = node(Class="SimpleStatusBar", ContentSize=pair(80, 12), Anchor=pair(0.5, 0), children=[
        sprite(G + "monster_bar_back.png", Position=pair(40, 6)),
        sprite(G + "monster_bar.png", Member="Health", Anchor=pair(0, 0.5), Position=pair(2, 6))])
    write(root_dir, "SimpleStatusBar", root)


def spawn_item(root_dir):
    root = node(ContentSize=pair(64, 64), CascadeOpacity=True, children=[
        sprite(G + "item_glow.png", Position=pair(32, 32), Opacity=180),
        sprite(G + "item_glow.png", Tag=100, Position=pair(32, 32), Scale=0.8)])
    write(root_dir, "SpawnItem", root)


def pause_dialog(root_dir):
    buttons = node(Position=pair("50%", "50%"), children=[
        label("Pause", Position=pair(0, 130), Color="#ffd040"),
        menu_button("ResumeButton", "Resume", cls="NemuButton", Position=pair(0, 50)),
        menu_button("Replay", "Replay", cls="NemuButton", Position=pair(0, -25)),
        menu_button("ToMapButton", "Map", cls="NemuButton", Position=pair(0, -100))])
    root = node(Class="PauseDialog", ContentSize=pair("100%", "100%"), children=[
        dim(), node(Id="panel", Position=pair(0, 0), ContentSize=pair("100%", "100%"), CascadeOpacity=True, children=[
            sprite(G + "dialog_pad.png", Id="padLook", Member="ContentNode", Position=pair("50%", "50%"),
                   Scale=pair(1.6, 3.0)), buttons])])
    write(root_dir, "Dialogs/PauseDialog", root, [
        timeline("Appear", 0.3, track("panel", "Opacity", key(0, 0), key(0.3, 255)),
                 track("dim", "Opacity", key(0, 0), key(0.3, 150))),
        timeline("Disappear", 0.2, track("panel", "Opacity", key(0, 255), key(0.2, 0)),
                 track("dim", "Opacity", key(0, 150), key(0.2, 0)))])


# Where the runes sit on the repair pad (the pad is 480 x 330, its centre at the origin).
RUNE_PLACES = [(-170, 70), (0, 95), (170, 70), (-170, -70), (0, -95), (170, -70)]


def runes(root_dir):
    for index in range(len(RUNE_PLACES)):
        root = sprite(G + "rune_%d.png" % (index + 1), Id="rune")
        write(root_dir, "Dialogs/Runes/Rune%d" % (index + 1), root, [
            timeline("Untouched", 0.8, track("rune", "Scale", key(0, 0.9, "SineInOut"), key(0.4, 1.0, "SineInOut"),
                                             key(0.8, 0.9)),
                     track("rune", "Opacity", key(0, 255)), next_name="Untouched"),
            timeline("Touched", 0.25, track("rune", "Scale", key(0, 1.0, "EaseOut"), key(0.25, 1.3)),
                     track("rune", "Opacity", key(0, 255), key(0.25, 70)))])
    children = [node("SubFile", File="Dialogs/Runes/Rune%d" % (i + 1), Member="rune", Position=pair(x, y))
                for i, (x, y) in enumerate(RUNE_PLACES)]
    pad = node(Id="pad", Member="ContentNode", ContentSize=pair(480, 330), Anchor=pair(0.5, 0.5),
               Position=pair("50%", "50%"), children=[
                   sprite(G + "rune_pad.png", Position=pair(240, 165), Scale=pair(2.0, 2.75)),
                   label("Repair", Position=pair(240, 300), Color="#9fd8ff", Scale=0.8),
                   node(Position=pair(240, 150), children=children)])
    root = node(Class="RunesDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad])
    write(root_dir, "Dialogs/RunesDialog", root, dialog_timelines("pad"))


def wall(root_dir):
    # Listed top, bottom, middle: the wall sorts its parts and buttons by height itself.
    order = [2, 0, 1]
    parts, buttons = [], []
    for i in order:
        x, y = PART_FOOT_X + PART_HEIGHT * i * SLANT, PART_HEIGHT * i
        picture = W + ("wall_top.png" if i == 2 else "wall_part.png")
        parts.append(node(Class="WallPart", Member="Holder", Position=pair(round(x, 3), y),
                          ContentSize=pair(152, 200), Anchor=pair(round(60 / 152.0, 4), 0), children=[
                              sprite(picture, Member="Wall", Anchor=pair(0, 0), Position=pair(0, 0)),
                              sprite(W + "crack.png", Member="Crack", Position=pair(92, 100))]))
        bx, by = x + (PART_HEIGHT * 0.5) * SLANT + 30, y + PART_HEIGHT * 0.5
        buttons.append(node("Button", Member="HealButton", Normal=W + "heal_button.png", Selector="heal",
                            Position=pair(round(bx, 3), by), Z=10))
    root = node(Class="Wall", ContentSize=pair(120, 600), Anchor=pair(0.5, 0), children=parts + buttons)
    write(root_dir, "Wall", root)


def field(root_dir, name):
    # A battlefield whose pictures live in a folder of its own: background, ground and stencil.
    folder = F + name + "/"
    root = node(Class="BattleField", ContentSize=pair(1024, 768), children=[
        sprite(folder + "background.jpg", Anchor=pair(0, 0), Position=pair(0, 0), Z=-1),
        sprite(folder + "ground.png", Member="ground", Anchor=pair(0, 0), Position=pair(0, 0), children=[
            sprite(folder + "stencil.png", Member="Stencil", Anchor=pair(0, 0), Position=pair(0, 0),
                   Visible=False)])])
    write(root_dir, "Battle Field/" + name, root)


def cave(root_dir):
    field(root_dir, "Cave")


def forest(root_dir):
    field(root_dir, "Forest")


def cemetery(root_dir):
    field(root_dir, "Cemetery")


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    for build in (game_scene, simple_status_bar, spawn_item, pause_dialog, runes, wall, cave, forest, cemetery):
        build(root_dir)


if __name__ == "__main__":
    main(sys.argv[1:])
