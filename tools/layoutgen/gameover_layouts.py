#!/usr/bin/python3
"""Writes the victory and defeat screens' layouts (docs/layout-format.md) into GameResources:
"VictoryScene" and "DefeatScene", roots of class "GameOverScene". Each has the title banner
("Title", with its "TitleText" over it), a row of three money displays named by their currency,
the items row "ItemsNode", the score row "ScoreNode" (caption "ScoreTitle", number "ScoreLabel")
and the hint "TapToContinue", which the screen fades in once it takes taps. The art comes from
tools/artgen/gameover_art.py and tools/artgen/currency_art.py.

Usage: python3 tools/layoutgen/gameover_layouts.py [GameResources directory]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import TEXT_FONT, TITLE_FONT, label, node, pair, sprite, timeline, track, key, write  # noqa: E402

O = "LayoutImages/GameOver/"
C = "LayoutImages/Common/"
U = "LayoutImages/Currency/"
CURRENCIES = ("Coins", "Gems", "Keys")
DISPLAY_SIZE = (170, 52)


def money_display(currency):
    w, h = DISPLAY_SIZE
    return node(Class="MoneyNode", Member=currency, ContentSize=pair(w, h), Anchor=pair(0.5, 0.5),
                Position=pair("50%", "50%"), Visible=False, children=[
                    sprite(U + "money_back.png", Position=pair("50%", "50%")),
                    sprite(C + currency + ".png", Member="Icon", Position=pair(28, "50%")),
                    node("Label", Font=TITLE_FONT, Text="0", Alignment="Left", Member="AmountLabel",
                         Anchor=pair(0, 0.5), Position=pair(56, "50%"), Scale=0.6)])


def game_over_scene(root_dir, name, title_image, title_key, title_colour):
    title = sprite(O + title_image, Id="title", Member="Title", Position=pair("50%", 600), children=[
        label(title_key, Member="TitleText", Position=pair(280, 76), Scale=0.9, Color=title_colour)])
    money_row = node(Id="money", ContentSize=pair(600, 60), Anchor=pair(0.5, 0.5), Position=pair("50%", 420),
                     children=[money_display(currency) for currency in CURRENCIES])
    items = node(Member="ItemsNode", ContentSize=pair(600, 135), Anchor=pair(0.5, 0), Position=pair("50%", 250))
    score = node(Member="ScoreNode", ContentSize=pair(400, 50), Anchor=pair(0.5, 0.5), Position=pair("50%", 205),
                 CascadeOpacity=True, children=[
                     node("Label", Font=TEXT_FONT, Text="Score", Alignment="Right", Member="ScoreTitle",
                          Anchor=pair(1, 0.5), Position=pair(190, "50%"), Scale=0.7),
                     node("Label", Font=TITLE_FONT, Text="0", Alignment="Left", Member="ScoreLabel",
                          Anchor=pair(0, 0.5), Position=pair(210, "50%"), Scale=0.7, Color="#ffd040")])
    hint = node("Label", Font=TEXT_FONT, Text="TapToContinue", Alignment="Center", Member="TapToContinue",
                Anchor=pair(0.5, 0.5), Position=pair("50%", 100), Scale=0.7)
    root = node(Class="GameOverScene", ContentSize=pair("100%", "100%"), children=[
        node("LayerColor", Id="dim", Color="#000000", Opacity=150, ContentSize=pair("100%", "100%")),
        sprite(O + "rewards_pad.png", Id="pad", Position=pair("50%", 330)),
        title, money_row, items, score, hint])
    appear = timeline("Appear", 0.5,
                      track("dim", "Opacity", key(0, 0), key(0.4, 150)),
                      track("title", "Scale", key(0, 0.3, "BackOut"), key(0.5, 1.0)),
                      track("pad", "Opacity", key(0, 0), key(0.4, 255)))
    write(root_dir, name, root, timelines=[appear], autoplay="Appear")


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    game_over_scene(root_dir, "VictoryScene", "victory.png", "Victory", "#fff4c0")
    game_over_scene(root_dir, "DefeatScene", "defeat.png", "Defeat", "#ffd8d0")


if __name__ == "__main__":
    main(sys.argv[1:])
