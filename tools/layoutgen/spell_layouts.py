#!/usr/bin/python3
"""Writes the spell button's layout "SpellButton.layout" (docs/layout-format.md). Its art is the
"Combat/" sheet of tools/artgen/combat_art.py; the battle scene places three of them (as sub-files
named "SpellButton") bottom right.

Usage: python3 tools/layoutgen/spell_layouts.py [GameResources directory]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from battle_layouts import node, pair, sprite, write  # noqa: E402

C = "Combat/"
SIZE = 92


def spell_button(root_dir):
    centre = pair("50%", "50%")
    root = node(Class="SpellButton", ContentSize=pair(SIZE, SIZE), Anchor=pair(0.5, 0.5), children=[
        sprite(C + "spell_background.png", Member="Background", Position=centre),
        sprite(C + "icon_meteor.png", Member="Icon", Position=centre),
        sprite(C + "spell_charge.png", Member="Charge", Position=centre, Opacity=170),
        sprite(C + "spell_frame.png", Member="Frame", Position=centre),
        sprite(C + "spell_cancel.png", Member="Cancel", Position=pair("80%", "80%"), Visible=False),
    ])
    write(root_dir, "SpellButton", root)


def main(argv):
    root_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "GameResources")
    spell_button(root_dir)


if __name__ == "__main__":
    main(sys.argv)
