#!/usr/bin/python3
"""Writes the money displays' and the currency screen's layout files (docs/layout-format.md) into
GameResources: the money display sub-files (icon, amount and "+"; the balance without "+"), the
gift and offer pads and the currency screen. The art they name comes from
tools/artgen/currency_art.py, the chest's sound from tools/audiogen/currency-sounds.sh.

Usage: python3 tools/layoutgen/currency_layouts.py [GameResources directory]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import key, label, node, pair, sprite, timeline, track, write  # noqa: E402


def left_label(text, font, **keys):
    return node("Label", Font=font, Text=text, Alignment="Left", **keys)

C = "LayoutImages/Common/"
U = "LayoutImages/Currency/"
TITLE_FONT = "Fonts/TItlesFont.fnt"
TEXT_FONT = "Fonts/MinionBM_White.fnt"


def button(member, title, face, size, cls="MenuButton", title_scale=0.6, title_margin=0, **keys):
    children = [sprite(face, Member="ContentBackground", Position=pair("50%", "50%"))]
    if title is not None:
        # The button fits its title to the title's parent at scale 1 at most: a scaled holder
        # keeps the big title font at a readable size; `title_margin` keeps a long title off the
        # face's rounded ends.
        w, h = size
        children.append(node(ContentSize=pair((w - 2 * title_margin) / title_scale, h / title_scale),
                             Anchor=pair(0.5, 0.5),
                             Position=pair("50%", "54%"), Scale=title_scale, children=[
                                 label(title, Member="TitleLabel", Position=pair("50%", "50%"))]))
    return node(Class=cls, Member=member, ContentSize=pair(*size), Anchor=pair(0.5, 0.5),
                CustomProperties={"Title": title or ""}, children=[
                    node(Member="ContentNode", ContentSize=pair(*size), Anchor=pair(0.5, 0.5),
                         Position=pair("50%", "50%"), children=children)], **keys)


def money_display(root_dir, name, add_more):
    # With "+" the amount is smaller, so that five digits end before the button.
    width = 180 if add_more else 170
    children = [sprite(U + "money_back.png", Position=pair("50%", "50%"), ScaleX=width / 170.0),
                sprite(C + "Coins.png", Member="Icon", Position=pair(28, "50%")),
                left_label("0", TITLE_FONT, Member="AmountLabel", Anchor=pair(0, 0.5), Position=pair(56, "50%"),
                           Scale=0.45 if add_more else 0.6)]
    if add_more:
        children.append(button("AddMore", None, U + "add_more.png", (36, 36), Position=pair(158, "50%")))
    write(root_dir, name, node(Class="ProfileMoneyNode", ContentSize=pair(width, 52), Anchor=pair(0.5, 0.5),
                               CascadeOpacity=True, children=children))


def description_pad(root_dir, name, size, background):
    w, h = size
    write(root_dir, name, node(Class="DescriptionPad", ContentSize=pair(w, h), Anchor=pair(0.5, 0.5), children=[
        sprite(background, Position=pair("50%", "50%")),
        label("", font=TITLE_FONT, Member="Title", Position=pair("50%", h - 28), Color="#ffd040"),
        node(Member="MessageNode", ContentSize=pair(w - 40, 96), Position=pair(20, 68)),
        node(Class="MoneyNode", Member="MoneyNode", ContentSize=pair(110, 40), Anchor=pair(0.5, 0.5),
             Position=pair(70, 40), children=[
                 sprite(C + "Coins.png", Member="Icon", Position=pair(20, "50%"), Scale=0.8),
                 left_label("0", TITLE_FONT, Member="AmountLabel", Anchor=pair(0, 0.5), Position=pair(42, "50%"),
                            Scale=0.55)]),
        # Wide enough for the longer translations of its titles ("Улучшить") at a legible size.
        button("ActionButton", "Take", U + "take_button.png", (190, 52), title_margin=16, Position=pair(w - 110, 40)),
    ]))


def currency_scene(root_dir):
    balances = [node("SubFile", File="Currency/MoneyBalance", Member=currency, Position=pair(x, 680),
                     CustomProperties={"Currency": currency})
                for currency, x in (("Coins", "30%"), ("Gems", "50%"), ("Keys", "70%"))]
    offers = node("ClippingNode", Class="ClippingNode", ContentSize=pair(960, 270), Anchor=pair(0.5, 0.5),
                  Position=pair("50%", 225), CustomProperties={"ZOrder": 1}, children=[
                      sprite(U + "offers_stencil.png", Tag=100, Anchor=pair(0, 0), Visible=False)] + [
                      node("SubFile", File="Currency/OfferPad", Member="OfferPad", Position=pair(x, 135))
                      for x in (165, 480, 795)])
    chest = node(Class="AnimatedObject", Id="chest", ContentSize=pair(120, 100), Anchor=pair(0.5, 0.5),
                 Position=pair("74%", 470), CustomProperties={"MinDelay": 2.0, "MaxDelay": 5.0,
                                                              "Audio1": "coin_glint.mp3"},
                 children=[sprite(U + "chest.png", Position=pair("50%", "50%"))])
    root = node(Class="CurrencyScene", ContentSize=pair("100%", "100%"), children=[
        sprite("LayoutImages/Scenes Background/background.jpg", Position=pair("50%", "50%")),
        node("LayerColor", Color="#101820", Opacity=120, ContentSize=pair("100%", "100%")),
        label("Treasury", Member="Title", Position=pair("50%", 735), Scale=0.9),
        button("BackButton", "Back", U + "back_button.png", (180, 60), Position=pair(110, 735)),
    ] + balances + [
        node("SubFile", File="Currency/GiftPad", Member="GiftPad", Position=pair("40%", 470)),
        chest,
        offers,
        node("Label", Class="BMLabel", Member="Note", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5),
             Position=pair("50%", 48), CustomProperties={"LineWidth": 1500, "Alignment": "Center"}, Scale=0.5),
    ])
    glint = timeline("Animation", 0.6,
                     track("chest", "Scale", key(0, 1.0, "EaseOut"), key(0.15, 1.12, "EaseIn"), key(0.6, 1.0)),
                     track("chest", "Rotation", key(0, 0), key(0.1, -6), key(0.2, 6), key(0.3, -3), key(0.4, 0)))
    write(root_dir, "Currency/CurrencyScene", root, timelines=[glint])


def sound_switch(kind, x):
    icons = [sprite(U + kind + "_on.png", Member="IconOn", Position=pair("50%", "50%")),
             sprite(U + kind + "_off.png", Member="IconOff", Position=pair("50%", "50%"), Visible=False)]
    properties = {"Type": "Music"} if kind == "music" else {}
    return node(Class="SoundButton", ContentSize=pair(56, 56),
                Anchor=pair(0.5, 0.5), Position=pair(x, 40), CustomProperties=properties, children=[
                    node(Member="ContentNode", ContentSize=pair(56, 56), Anchor=pair(0.5, 0.5),
                         Position=pair("50%", "50%"), children=icons)])


def first_screen_bar(root_dir):
    """The first screen's balances and "Store" along the top right, the switches bottom left."""
    balances = node(ContentSize=pair(600, 60), Anchor=pair(1, 0.5), Position=pair("100%", 735), children=[
        node("SubFile", File="Currency/MoneyDisplay", Position=pair(x, "50%"),
             CustomProperties={"Currency": currency})
        for currency, x in (("Coins", 110), ("Gems", 295), ("Keys", 480))])
    store = node(ContentSize=pair(240, 80), Anchor=pair(1, 0.5), Position=pair("100%", 660), children=[
        button("Store", "Store", U + "store_button.png", (200, 64), Position=pair("50%", "50%"), title_scale=0.7)])
    write(root_dir, "Currency/FirstScreenBar", node(ContentSize=pair("100%", "100%"), children=[
        balances, store, sound_switch("sound", 50), sound_switch("music", 120)]))


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    money_display(root_dir, "Currency/MoneyDisplay", True)
    money_display(root_dir, "Currency/MoneyBalance", False)
    description_pad(root_dir, "Currency/GiftPad", (420, 250), U + "gift_pad.png")
    description_pad(root_dir, "Currency/OfferPad", (300, 250), U + "offer_pad.png")
    currency_scene(root_dir)
    first_screen_bar(root_dir)


if __name__ == "__main__":
    main(sys.argv[1:])
