#!/usr/bin/python3
"""Writes the campaign's layouts (docs/layout-format.md) into GameResources: the campaign screen,
the chapter pages with their lock and purchase question, the map frame, one map per chapter with
its battle markers and dotted paths, the marker itself (one timeline per state), the level lock
dialog, and the chapter intro with its file "Quests/Intro.plist". The art comes from tools/artgen/map_art.py.

Usage: python3 tools/layoutgen/map_layouts.py [GameResources directory]
"""
import math
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import (TEXT_FONT, TITLE_FONT, dialog_timelines, dim, key, label, menu_button, node,  # noqa: E402
                            pair, sprite, timeline, track, write)

M = "LayoutImages/Map/"
T = "LayoutImages/MapParts/"
P = "LayoutImages/Map Parts/"
PLAIN = "LayoutImages/Support/button_plain.png"
PAD = "LayoutImages/Currency/gift_pad.png"
COMMON = "LayoutImages/Common/"
MAP_HEIGHT = 768
CHAPTERS = 4
# Map width per chapter and the marker positions of its eight levels (x, y in map points).
MAPS = {
    1: (2400, [(180, 250), (420, 470), (700, 330), (980, 560), (1260, 300), (1560, 480), (1860, 260), (2180, 430)]),
    2: (2400, [(200, 420), (460, 260), (760, 500), (1060, 300), (1340, 560), (1640, 330), (1940, 520), (2220, 300)]),
    3: (2200, [(180, 320), (440, 540), (720, 300), (1000, 500), (1280, 280), (1560, 520), (1820, 330), (2040, 480)]),
    4: (2200, [(200, 500), (460, 280), (740, 520), (1020, 320), (1300, 540), (1580, 300), (1860, 480), (2060, 330)]),
}
DOTS_PER_PATH = 5
STATE_FRAMES = {"Locked": M + "marker_locked.png", "Unavailable": M + "marker_locked.png",
                "Active": M + "marker_active.png", "Completed": M + "marker_completed.png"}


def button(member, title, frame=PLAIN, **keys):
    return menu_button(member, title, frame=frame, **keys)


def money(member, currency, **keys):
    return node(Class="MoneyNode", Member=member, ContentSize=pair(110, 40), Anchor=pair(0.5, 0.5),
                CascadeOpacity=True, children=[
                    sprite(COMMON + currency + ".png", Member="Icon", Position=pair(20, "50%"), Scale=0.8),
                    node("Label", Member="AmountLabel", Font=TITLE_FONT, Text="0", Alignment="Left",
                         Anchor=pair(0, 0.5), Position=pair(42, "50%"), Scale=0.55)], **keys)


def campaign_scene(root_dir):
    balances = node(ContentSize=pair(420, 60), Anchor=pair(1, 0.5), Position=pair("100%", 735), children=[
        node("SubFile", File="Currency/MoneyDisplay", Position=pair(x, "50%"), CustomProperties={"Currency": c})
        for c, x in (("Gems", 110), ("Keys", 300))])
    gui = node(Member="GuiNode", ContentSize=pair("100%", "100%"), Z=10, children=[
        button("BackButton", "Back", Position=pair(120, 728)),
        button("InventoryButton", "Inventory", size=(170, 60), Position=pair("50%", 44)),
        button("ShopButton", "Shop", size=(170, 60), Position=pair(150, 44)),
        button("CharactersButton", "Skills", size=(170, 60), Position=pair("86%", 44)),
        balances])
    root = node(Class="CampaignScene", ContentSize=pair("100%", "100%"), children=[
        node("SubFile", File="Map/MapSelection", Member="MapSelection"),
        node(Member="FrameNode", ContentSize=pair("100%", "100%"), Z=5),
        gui])
    write(root_dir, "Map/CampaignScene", root)


def map_selection(root_dir):
    pages = []
    for n in range(1, CHAPTERS + 1):
        # The title (tag 121) sits in a holder tagged 15 that is raised above a lock.
        title = node(Tag=15, ContentSize=pair(560, 60), Anchor=pair(0.5, 0.5), Position=pair("50%", 36), children=[
            label("Chapter %d" % n, Tag=121, Anchor=pair(0.5, 0.5), Position=pair("50%", "50%"), Scale=0.8,
                  Color="#ffe9a8")])
        pages.append(node(Member="Chapter", ContentSize=pair(560, 440), Anchor=pair(0.5, 0.5),
                          Position=pair(200 + 620 * (n - 1), 380), CascadeOpacity=True, children=[
                              sprite(M + "page_frame.png", Position=pair("50%", "50%")),
                              sprite(T + "chapter_%d.png" % n, Position=pair("50%", "54%"), Scale=pair(4.0, 3.6)),
                              title]))
    viewer = node(Class="PageViewer", Member="PageViewer", ContentSize=pair("100%", 600), Position=pair(0, 80),
                  children=pages)
    root = node(Class="MapSelection", ContentSize=pair("100%", "100%"), children=[
        sprite(P + "chapters.jpg", Member="ChapterMap", Anchor=pair(0, 0), Position=pair(0, 0)),
        viewer])
    write(root_dir, "Map/MapSelection", root)


def chapter_lock(root_dir):
    root = node(Class="ChapterLock", ContentSize=pair("100%", "100%"), CascadeOpacity=True, children=[
        node("LayerColor", Color="#0b0d18", Opacity=170, ContentSize=pair("100%", "100%")),
        sprite(M + "lock.png", Position=pair("50%", "74%")),
        label("Chapter locked", Member="ChapterLockedTitle", Position=pair("50%", "56%"), Scale=0.7,
              Color="#ffd040"),
        label("Buy the chapter", Member="BuyChapterTitle", Position=pair("50%", "46%"), Scale=0.5),
        node(Class="MenuButton", Member="ButtonKeys", ContentSize=pair(150, 60), Anchor=pair(0.5, 0.5),
             Position=pair("27%", "30%"), children=[
                 node(Member="ContentNode", ContentSize=pair(150, 60), Anchor=pair(0.5, 0.5),
                      Position=pair("50%", "50%"), children=[
                          sprite(PLAIN, Member="ContentBackground", Scale=pair(0.75, 0.95), Position=pair("50%", "50%")),
                          money("CostKeys", "Keys", Position=pair("50%", "50%"))])]),
        label("or", Member="OrTitle", Position=pair("50%", "30%"), Scale=0.5),
        node(Class="MenuButton", Member="ButtonGems", ContentSize=pair(150, 60), Anchor=pair(0.5, 0.5),
             Position=pair("73%", "30%"), children=[
                 node(Member="ContentNode", ContentSize=pair(150, 60), Anchor=pair(0.5, 0.5),
                      Position=pair("50%", "50%"), children=[
                          sprite(PLAIN, Member="ContentBackground", Scale=pair(0.75, 0.95), Position=pair("50%", "50%")),
                          money("CostGems", "Gems", Position=pair("50%", "50%"))])])])
    write(root_dir, "Map/ChapterLock", root)


def unlock_chapter_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), CascadeOpacity=True, children=[
        sprite(PAD, Member="ContentNode", Scale=pair(1.6, 1.6)),
        label("", Member="Title", Position=pair(0, 90), Color="#ffd040"),
        node("Label", Member="Message", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5), Position=pair(0, 40),
             Scale=0.6),
        money("Cost", "Keys", Position=pair(0, 10)),
        button("Accept", "Unlock", Position=pair(-120, -80)),
        button("Decline", "Cancel", Position=pair(120, -80))])
    write(root_dir, "Dialogs/UnlockChapterDialog",
          node(Class="UnlockChapterDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


def map_scene(root_dir):
    root = node(Class="MapScene", ContentSize=pair("100%", "100%"), children=[
        node("ScrollView", Id="map", Member="ScrollView", ContentSize=pair("100%", "100%"), Direction="Horizontal",
             ClipToBounds=True, CascadeOpacity=True),
        node(Member="FrameNode", ContentSize=pair("100%", "100%"))])
    write(root_dir, "Map/MapScene", root, [
        timeline("Appear", 0.8, track("map", "Opacity", key(0, 0), key(0.8, 255))),
        timeline("Disappear", 0.6, track("map", "Opacity", key(0, 255), key(0.6, 0)))])


def battle_marker(root_dir):
    timelines = []
    for word, frame in STATE_FRAMES.items():
        for glow in (False, True):
            timelines.append(timeline(word + ("Glow" if glow else ""), 0.1,
                                      track("marker", "Frame", key(0, frame)),
                                      track("glow", "Visible", key(0, glow)),
                                      track("marker", "Scale", key(0, 1.0), key(0.1, 1.08 if glow else 1.0))))
    root = sprite(M + "marker_locked.png", Id="marker", Class="BattleMarker", Anchor=pair(0.5, 0.5), children=[
        sprite(M + "marker_circle.png", Member="Circle", Position=pair("50%", "40%")),
        sprite(M + "marker_glow.png", Id="glow", Member="Glow", Position=pair("50%", "50%"), Visible=False)])
    write(root_dir, "Map/BattleMarker", root, timelines)


def chapter_map(root_dir, chapter):
    width, points = MAPS[chapter]
    children = [sprite(P + "part_%d.jpg" % chapter, Member="Background", Anchor=pair(0, 0), Position=pair(0, 0))]
    for i, (x, y) in enumerate(points):
        name = "%d-%d" % (chapter, i + 1)
        if i > 0:
            px, py = points[i - 1]
            dots = []
            for d in range(DOTS_PER_PATH):
                t = (d + 1) / (DOTS_PER_PATH + 1)
                # A gentle bow keeps the path off the straight line.
                bow = math.sin(t * math.pi) * 30
                dots.append(sprite(M + "dot.png", Position=pair(round(px + (x - px) * t),
                                                                 round(py + (y - py) * t + bow))))
            children.append(node(Member=name, Tag=80, ContentSize=pair(width, MAP_HEIGHT), children=dots))
    for i, (x, y) in enumerate(points):
        children.append(node("SubFile", File="Map/BattleMarker", Member="%d-%d" % (chapter, i + 1),
                             Position=pair(x, y)))
    write(root_dir, "Map/Map_chapter_%d" % chapter,
          node(Class="Map", ContentSize=pair(width, MAP_HEIGHT), CascadeOpacity=True, children=children))


def lock_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), CascadeOpacity=True, children=[
        sprite(PAD, Member="ContentNode", Scale=pair(2.0, 2.2)),
        label("", Member="Title", Position=pair(0, 200)),
        node("Label", Member="Message", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5), Position=pair(0, 170),
             Scale=0.5),
        label("Gold mine", Member="TitleOne", Position=pair(0, 150), Color="#ffd040"),
        label("You need the bone key", Member="TitleTwo", Position=pair(0, 105), Scale=0.55),
        sprite(M + "item_frame.png", Position=pair(-110, 20), children=[
            sprite(M + "lock.png", Member="InventoryIcon", Position=pair("50%", "50%"))]),
        label("", Member="InventoryName", Position=pair(60, 40), Scale=0.5),
        node("Label", Member="InventoryChance", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5),
             Position=pair(60, 0), Scale=0.5),
        node(Class="MenuButton", Member="ButtonKey", ContentSize=pair(240, 64), Anchor=pair(0.5, 0.5),
             Position=pair(-130, -110), children=[
                 node(Member="ContentNode", ContentSize=pair(240, 64), Anchor=pair(0.5, 0.5),
                      Position=pair("50%", "50%"), children=[
                          sprite(PLAIN, Member="ContentBackground", Position=pair("50%", "50%"), ScaleX=1.2),
                          label("Unlock", Member="LabelUnlock", Position=pair(72, "52%"), Scale=0.5),
                          money("CostBone", "Keys", Position=pair(180, "50%"))])]),
        button("Decline", "Cancel", Position=pair(120, -110))])
    write(root_dir, "Map/LockDialog",
          node(Class="LockDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


INTRO_MESSAGES = ["Intro_%d" % i for i in range(1, 7)]


def intro(root_dir):
    """The chapter intro's layout and its file in Quests/ (the captions' text keys, in order)."""
    root = node(Class="Intro", ContentSize=pair("100%", "100%"), children=[
        sprite("LayoutImages/Intro/intro.jpg", Member="Background", Anchor=pair(0, 0), Position=pair(0, 0)),
        node("LayerColor", Color="#000000", Opacity=120, ContentSize=pair("100%", 200)),
        node(Member="TextPositionNode", ContentSize=pair(840, 150), Anchor=pair(0.5, 0), Position=pair("50%", 30))])
    write(root_dir, "Intro/IntroScene", root)
    path = os.path.join(root_dir, "Quests", "Intro.plist")
    with open(path, "wb") as f:
        plistlib.dump({"Messages": INTRO_MESSAGES, "SceneFile": "Intro/IntroScene"}, f, sort_keys=False)
    print("layoutgen: wrote", path)


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    campaign_scene(root_dir)
    map_selection(root_dir)
    chapter_lock(root_dir)
    unlock_chapter_dialog(root_dir)
    map_scene(root_dir)
    battle_marker(root_dir)
    for chapter in MAPS:
        chapter_map(root_dir, chapter)
    lock_dialog(root_dir)
    intro(root_dir)


if __name__ == "__main__":
    main(sys.argv[1:])
