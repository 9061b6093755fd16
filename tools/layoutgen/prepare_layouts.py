#!/usr/bin/python3
"""Writes the battle preparation's layouts (docs/layout-format.md) into GameResources: the item
buttons, the hero selector, the potion row, the preparation dialog and the survival screen. The
art comes from tools/artgen/prepare_art.py ("LayoutImages/Common/") and the game scene's dialog
buttons.

Usage: python3 tools/layoutgen/prepare_layouts.py [GameResources directory]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import TEXT_FONT, dialog_timelines, dim, label, node, pair, sprite, write  # noqa: E402
from battle_layouts import menu_button as battle_button  # noqa: E402

C = "LayoutImages/Common/"
BACKGROUND = "LayoutImages/Scenes Background/background.jpg"
# A picture file, not a sheet frame: the dialog shows on the map, where the battle's sheets are not loaded.
PLAIN = "LayoutImages/Support/button_plain.png"
HEROES = ["Witcher", "Gnome", "Wizard"]
# One button per potion kind the levels hand out, the small size (the cheapest to buy).
POTIONS = ["Potions/Health/small", "Potions/Damage/small", "Potions/AttackSpeed/small",
           "Potions/SpellRecharging/small", "Potions/BarrierArmor/small"]
CELL = 96


def menu_button(member, title, frame=None, **keys):
    return battle_button(member, title, frame=frame or PLAIN, **keys)


def item_button_children():
    half = CELL / 2
    return [
        sprite(C + "cell.png", Member="Cell", Position=pair(half, half)),
        sprite(C + "item_empty.png", Member="Icon", Position=pair(half, half)),
        sprite(C + "cell_highlight.png", Member="Highlight", Position=pair(half, half), Visible=False),
        node("Label", Member="Count", Font=TEXT_FONT, Text="0", Alignment="Right", Anchor=pair(1, 0),
             Position=pair(CELL - 10, 6), Scale=0.5)]


def item_button(root_dir):
    write(root_dir, "ItemButton", node(Class="ItemButton", ContentSize=pair(CELL, CELL), Anchor=pair(0.5, 0.5),
                                       children=item_button_children()))


def item_button_buy(root_dir):
    # The price sits right of the badge's coin, in the text font (the title font is too big for it).
    badge = menu_button("BuyButton", "0", frame=C + "buy_badge.png", size=(96, 36), Position=pair(CELL / 2, -14))
    title = badge["Children"][0]["Children"][1]
    title.update(Font=TEXT_FONT, Position=pair("60%", "50%"))
    write(root_dir, "ItemButtonBuy", node(Class="ItemButtonBuy", ContentSize=pair(CELL, CELL), Anchor=pair(0.5, 0.5),
                                          children=item_button_children() + [badge]))


def hero_selector(root_dir):
    children = []
    for i, hero in enumerate(HEROES):
        x = (i - 1) * 150
        children += [
            sprite(C + "cell.png", Member="Background/" + hero, Position=pair(x, 0), Scale=1.2),
            # The name in the player's language over the portrait's foot (110 x 110), greyed with it.
            sprite(C + "hero_%s.png" % hero, Member="Hero/" + hero, Position=pair(x, 0), children=[
                node("Label", Member="Name/" + hero, Font=TEXT_FONT, Text=hero, Alignment="Center",
                     Anchor=pair(0.5, 0.5), Position=pair(55, 14), Scale=0.5)]),
            node("SubFile", File="EnergyBar", Member="Energy/" + hero, Position=pair(x, -78), Scale=0.8)]
    write(root_dir, "HeroSelector", node(Class="HeroSelector", children=children))


def potion_selector(root_dir):
    buttons = [node("SubFile", File="ItemButtonBuy", Member=path, Position=pair((i - 2) * 108, 0), Scale=0.85)
               for i, path in enumerate(POTIONS)]
    root = node(Class="PotionSelector", children=[
        label("Potions", Member="Title", Position=pair(0, 70), Scale=0.6, Color="#ffd040")] + buttons + [
        node("Label", Member="Description", Font=TEXT_FONT, Text="", Alignment="Center", Anchor=pair(0.5, 0.5),
             Position=pair(0, -92), Scale=0.5, Visible=False)])
    write(root_dir, "PotionSelector", root)


def reward_tile(x, y):
    return node(Class="RewardNode", Member="ChanceToFindItem", ContentSize=pair(130, 56), Anchor=pair(0.5, 0.5),
                Position=pair(x, y), children=[
                    sprite(C + "cell.png", Position=pair(65, 28), Scale=pair(1.35, 0.58), Opacity=160),
                    sprite(C + "Keys.png", Member="ItemIcon", Anchor=pair(0, 0.5), Position=pair(10, 28)),
                    node("Label", Member="ChanceLabel", Font=TEXT_FONT, Text="", Anchor=pair(0, 0.5),
                         Position=pair(60, 28), Scale=0.5)])


def prepare_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), children=[
        sprite(C + "prepare_panel.png", Member="ContentNode"),
        label("Choose a hero", Member="Title", Position=pair(0, 280), Scale=0.8, Color="#ffd040"),
        node("SubFile", File="HeroSelector", Member="HeroSelector", Position=pair(0, 185)),
        label("Chance to find", Member="ChanceToFind", Position=pair(0, 72), Scale=0.55, Color="#ffd040"),
        reward_tile(-150, 28), reward_tile(0, 28), reward_tile(150, 28),
        node("SubFile", File="PotionSelector", Member="PotionSelector", Position=pair(0, -95)),
        menu_button("ToMap", "Map", Position=pair(-230, -262)),
        menu_button("Inventory", "Inventory", Position=pair(0, -262)),
        menu_button("Play", "Play", Position=pair(230, -262))])
    write(root_dir, "Dialogs/PrepareDialog",
          node(Class="PrepareDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


def survival_scene(root_dir):
    root = node(Class="SurvivalPrepareScene", ContentSize=pair("100%", "100%"), children=[
        sprite(BACKGROUND, Position=pair("50%", "50%")),
        node("SubFile", File="Dialogs/PrepareDialog", Member="PrepareDialog", Position=pair(0, -36)),
        menu_button("BackButton", "Back", Position=pair(120, 725)),
        menu_button("InventoryButton", "Inventory", size=(180, 64), Position=pair("52%", 725)),
        menu_button("ShopButton", "Shop", size=(180, 64), Position=pair("71%", 725)),
        menu_button("CharactersButton", "Skills", size=(180, 64), Position=pair("90%", 725))])
    write(root_dir, "SurvivalScene", root)


def main(argv):
    root_dir = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "..", "GameResources")
    item_button(root_dir)
    item_button_buy(root_dir)
    hero_selector(root_dir)
    potion_selector(root_dir)
    prepare_dialog(root_dir)
    survival_scene(root_dir)


if __name__ == "__main__":
    main(sys.argv)
