#!/usr/bin/python3
"""Writes the shop's and the inventory's layout files (docs/layout-format.md) into GameResources:
the shop screen with its category tabs, row and pad, the shop cell, the sell / buy confirmation,
the inventory screen with its slot buttons (named as the heroes' slots), item grid, pad and
characteristics, and the characteristics dialog. The art they name
comes from tools/artgen/screens_art.py and tools/artgen/currency_art.py.

Usage: python3 tools/layoutgen/screens_layouts.py [GameResources directory]
"""
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import TEXT_FONT, TITLE_FONT, dialog_timelines, dim, label, node, pair, sprite, write  # noqa: E402
from currency_layouts import button, description_pad, left_label  # noqa: E402

S = "LayoutImages/Shop/"
C = "LayoutImages/Common/"
U = "LayoutImages/Currency/"
BACKGROUND = "LayoutImages/Scenes Background/background.jpg"
CATEGORIES = ["Misc", "Armor", "Rings", "Amulets", "Crossbows", "Axes", "Staves"]
TAB_STEP = 128


def money(member, size=(120, 40), scale=0.55, **keys):
    return node(Class="MoneyNode", Member=member, ContentSize=pair(*size), Anchor=pair(0.5, 0.5), children=[
        sprite(C + "Coins.png", Member="Icon", Position=pair(20, "50%"), Scale=0.8),
        left_label("0", TITLE_FONT, Member="AmountLabel", Anchor=pair(0, 0.5), Position=pair(42, "50%"),
                   Scale=scale)], **keys)


def shop_item(root_dir):
    write(root_dir, "Shop/ShopItem", node(Class="ShopItem", ContentSize=pair(184, 224), Anchor=pair(0.5, 0.5),
                                          children=[
        sprite(S + "cell_shadow.png", Member="Shadow", Position=pair("50%", "50%"), Color="#000000", Opacity=170),
        sprite(S + "cell_back.png", Position=pair("50%", "50%")),
        node(ContentSize=pair(120, 120), Anchor=pair(0.5, 0.5), Position=pair("50%", 134), children=[
            sprite(S + "icon_well.png", Position=pair("50%", "50%")),
            sprite(S + "icon_well.png", Member="Icon", Position=pair("50%", "50%"))]),
        sprite(S + "cell_border.png", Member="Border", Position=pair("50%", "50%")),
        money("Cost", Position=pair("50%", 40))]))


def tab(category, x):
    # The caption (tag 3) is a sibling of the tab button, so that the grayscale look leaves it alone.
    return node(ContentSize=pair(120, 110), Anchor=pair(0.5, 0.5), Position=pair(x, 55), children=[
        button("Tab/" + category, None, S + "tab_" + category + ".png", (110, 80), Position=pair("50%", 66)),
        node("Label", Tag=3, Font=TEXT_FONT, Text=category, Alignment="Center", Anchor=pair(0.5, 0.5),
             Position=pair("50%", 12), Scale=0.45, Color="#000000")])


def shop_scene(root_dir):
    width = TAB_STEP * len(CATEGORIES)
    tabs = node(Member="TabsHolder", ContentSize=pair(width, 110), Anchor=pair(0.5, 0.5), Position=pair("50%", 610),
                children=[tab(c, TAB_STEP * (i + 0.5)) for i, c in enumerate(CATEGORIES)])
    balances = [node("SubFile", File="Currency/MoneyBalance", Member=currency, Position=pair(x, 735),
                     CustomProperties={"Currency": currency})
                for currency, x in (("Coins", "56%"), ("Gems", "73%"), ("Keys", "90%"))]
    root = node(Class="ShopScene", ContentSize=pair("100%", "100%"), children=[
        sprite(BACKGROUND, Position=pair("50%", "50%")),
        node("LayerColor", Color="#101820", Opacity=120, ContentSize=pair("100%", "100%")),
        button("BackButton", "Back", U + "back_button.png", (180, 60), Position=pair(110, 735)),
        label("Shop", Member="Title", Position=pair("33%", 735), Scale=0.9),
    ] + balances + [
        tabs,
        sprite(S + "row_back.png", Position=pair("50%", 420)),
        node("ScrollView", Member="ScrollView", ContentSize=pair(960, 230), Anchor=pair(0.5, 0.5),
             Position=pair("50%", 420), ContainerSize=pair("100%", "100%"), Direction="Horizontal",
             ClipToBounds=True),
        node("SubFile", File="Shop/ShopPad", Member="DescriptionPad", Position=pair("50%", 160)),
    ])
    write(root_dir, "Shop/ShopScene", root)


def sell_buy_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), children=[
        sprite(S + "dialog_pad.png", Member="ContentNode"),
        label("", Member="Title", Position=pair(0, 150), Color="#ffd040", Scale=0.8),
        sprite(S + "icon_well.png", Member="Icon", Position=pair(-120, 20)),
        node("Label", Member="Name", Font=TITLE_FONT, Text="", Alignment="Center", Anchor=pair(0.5, 0.5),
             Position=pair(100, 60), Scale=0.55),
        money("Cost", size=(140, 48), scale=0.7, Position=pair(100, 0)),
        node("Label", Member="Message", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5), Position=pair(0, -70),
             Scale=0.5),
        button("Accept", "Buy", S + "buy_button.png", (160, 52), Position=pair(-120, -140)),
        button("Decline", "Cancel", U + "back_button.png", (160, 52), Position=pair(120, -140))])
    write(root_dir, "Shop/SellBuyConfirmationDialog",
          node(Class="SellBuyConfirmationDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


I = "LayoutImages/Inventory/"
# The heroes' equipment slots, where the inventory shows them.
SLOTS = [("Weapon", "weapon", 90, 520), ("SecondaryWeapon", "weapon", 90, 390), ("Armor", "armor", 225, 520),
         ("Ring", "ring", 225, 390), ("Amulet", "amulet", 360, 520), ("Potion", "potion", 360, 390)]


def slot_button(name, kind, x, y):
    return node(Class="SlotButton", Member=name, ContentSize=pair(120, 120), Anchor=pair(0.5, 0.5),
                Position=pair(x, y), children=[
                    sprite("LayoutImages/Common/cell.png", Member="Cell", Position=pair("50%", "50%"),
                           Scale=120 / 96.0),
                    sprite("Slot/" + kind, Member="Picture", Position=pair("50%", "50%"))])


def inventory_scene(root_dir):
    root = node(Class="InventoryScene", ContentSize=pair("100%", "100%"), children=[
        sprite(BACKGROUND, Position=pair("50%", "50%")),
        node("LayerColor", Color="#101820", Opacity=120, ContentSize=pair("100%", "100%")),
        button("BackButton", "Back", U + "back_button.png", (180, 60), Position=pair(110, 735)),
        button("SkillsButton", "Skills", U + "store_button.png", (180, 60), Position=pair(914, 735)),
        node("SubFile", File="HeroSelector", Member="HeroSelector", Position=pair(300, 665), Scale=0.6),
    ] + [slot_button(*entry) for entry in SLOTS] + [
        node(Member="CharacteristicsNode", ContentSize=pair(380, 130), Position=pair(40, 120)),
        node("Button", Normal=I + "info_button.png", Selector="Info", Title="i", TitleFont=TITLE_FONT,
             Position=pair(420, 240)),
        sprite(I + "grid_back.png", Position=pair(730, 440)),
        node(Class="InventoryItems", Member="InventoryItems", ContentSize=pair(520, 420), Position=pair(470, 230)),
        node("SubFile", File="Shop/ShopPad", Member="DescriptionPad", Position=pair(730, 115)),
    ])
    write(root_dir, "Inventory/InventoryScene", root)


def info_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), children=[
        sprite(S + "dialog_pad.png", Member="ContentNode", Scale=pair(1.4, 1.4)),
        label("", Member="Title", Position=pair(0, 230), Color="#ffd040", Scale=0.8),
        node("Label", Member="Message", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5), Position=pair(0, 20),
             Scale=0.45, LineWidth=1300),
        button("Decline", "Cancel", U + "back_button.png", (160, 52), Position=pair(0, -220))])
    write(root_dir, "Inventory/InfoInventoryDialog",
          node(Class="ConfirmationDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


K = "LayoutImages/Spells Scene/"
HEROES = ["Witcher", "Gnome", "Wizard"]


def skill_requirements(root_dir, name):
    """The skills the levels of a skill file require (their full names)."""
    with open(os.path.join(root_dir, "Skills", name + ".plist"), "rb") as f:
        skill = plistlib.load(f)
    needs = []
    for level in skill.get("Levels", []):
        for requirement in level.get("Requirements", []):
            if requirement.get("Class") == "Skill" and requirement["Skill"] not in needs:
                needs.append(requirement["Skill"])
    return skill.get("Icon", ""), needs


def skill_button(name, icon, x, y, wall=False):
    keys = {"Tag": 100} if wall else {}
    return node(Class="SkillButton", Member=name, ContentSize=pair(96, 96), Anchor=pair(0.5, 0.5),
                Position=pair(x, y), children=[
                    sprite("LayoutImages/Common/cell.png", Member="Background", Position=pair("50%", "50%")),
                    sprite(S + "icon_well.png", Member="Border", Position=pair("50%", "50%"), Scale=0.85),
                    sprite(icon, Member="Icon", Position=pair("50%", "50%")),
                    # Drawn at its size: selecting bounces its scale down to 1.
                    sprite(K + "selection.png", Member="Selection", Position=pair("50%", "50%")),
                    # The badge sits on the top right corner, clear of the glyph.
                    node(Member="Badge", ContentSize=pair(40, 40), Anchor=pair(0.5, 0.5), Position=pair(84, 84),
                         children=[sprite(K + "badge.png", Position=pair("50%", "50%")),
                                   node("Label", Member="Level", Font=TITLE_FONT, Text="1", Alignment="Center",
                                        Anchor=pair(0.5, 0.5), Position=pair("50%", "50%"), Scale=0.45)])],
                **keys)


def skills_tree(root_dir, hero):
    """Three columns of the hero's skills, each under the one it needs, and the wall's column."""
    folder = os.path.join(root_dir, "Skills", hero)
    names = sorted(hero + "/" + f[:-6] for f in os.listdir(folder) if f.endswith(".plist"))
    info = {name: skill_requirements(root_dir, name) for name in names}
    depth = {}

    def depth_of(name):
        if name not in depth:
            needs = [n for n in info[name][1] if n in info]
            depth[name] = 0 if not needs else 1 + max(depth_of(n) for n in needs)
        return depth[name]

    roots = [n for n in names if depth_of(n) == 0]
    column = {}
    for name in sorted(names, key=depth_of):
        needs = [n for n in info[name][1] if n in info]
        column[name] = column[needs[0]] if needs else roots.index(name)
    rows = {}
    children = []
    for name in sorted(names, key=lambda n: (column[n], depth_of(n), n)):
        row = rows.get(column[name], 0)
        rows[column[name]] = row + 1
        children.append(skill_button(name, info[name][0], 90 + 170 * column[name], 360 - 125 * row))
    walls = sorted("Wall/" + f[:-6] for f in os.listdir(os.path.join(root_dir, "Skills", "Wall"))
                   if f.endswith(".plist"))
    for row, name in enumerate(walls):
        children.append(skill_button(name, skill_requirements(root_dir, name)[0], 680, 360 - 125 * row, wall=True))
    write(root_dir, "Skills Tree/" + hero, node(ContentSize=pair(760, 430), children=children))


def skills_scene(root_dir):
    places = [node(Member="FastAccessButton", Tag=i, ContentSize=pair(110, 110), Anchor=pair(0.5, 0.5),
                   Position=pair(-140 + 140 * i, -10), children=[
                       sprite("LayoutImages/Common/cell.png", Position=pair("50%", "50%"), Scale=110 / 96.0),
                       sprite(S + "icon_well.png", Member="IconSpell", Tag=i, Position=pair("50%", "50%"),
                              Scale=0.7)])
              for i in range(3)]
    pane = node(Member="FastAccessPane", Position=pair("50%", "50%"), children=[
        sprite(S + "dialog_pad.png", Scale=pair(1.0, 0.6)),
        node("Label", Member="SelectPosition", Font=TEXT_FONT, Text="", Alignment="Center", Anchor=pair(0.5, 0.5),
             Position=pair(0, 80), Scale=0.55)] + places)
    root = node(Class="SkillsScene", ContentSize=pair("100%", "100%"), children=[
        sprite(BACKGROUND, Position=pair("50%", "50%")),
        node("LayerColor", Color="#101820", Opacity=120, ContentSize=pair("100%", "100%")),
        button("BackButton", "Back", U + "back_button.png", (180, 60), Position=pair(110, 735)),
        button("InventoryButton", "Inventory", U + "store_button.png", (180, 60), Position=pair(914, 735)),
        node("SubFile", File="HeroSelector", Member="HeroSelector", Position=pair("50%", 690), Scale=0.5),
        node(Member="SkillsNode", ContentSize=pair(780, 440), Position=pair(10, 190)),
        # The pad (230 high, centred) sits on the bottom edge, clear of the tree above it.
        node("SubFile", File="Shop/ShopPad", Member="DescriptionPad", Position=pair(380, 115)),
        button("SetActiveButton", "Use", S + "buy_button.png", (160, 52), Position=pair(790, 95)),
        pane,
    ])
    write(root_dir, "SkillsScene", root)


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    description_pad(root_dir, "Shop/ShopPad", (560, 230), S + "pad.png")
    shop_item(root_dir)
    shop_scene(root_dir)
    sell_buy_dialog(root_dir)
    inventory_scene(root_dir)
    info_dialog(root_dir)
    for hero in HEROES:
        skills_tree(root_dir, hero)
    skills_scene(root_dir)


if __name__ == "__main__":
    main(sys.argv[1:])
