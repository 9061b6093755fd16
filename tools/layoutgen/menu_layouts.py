#!/usr/bin/python3
"""Writes the main menu's layouts (docs/layout-format.md) into GameResources: the menu, the credits
page, the exit question and the settings panel. The art is the main menu pictures, the game
scene's dialog pieces and the currency screen's sound switches.

Usage: python3 tools/layoutgen/menu_layouts.py [GameResources directory]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import TEXT_FONT, dialog_timelines, dim, label, menu_button, node, pair, sprite, write  # noqa: E402
from currency_layouts import sound_switch  # noqa: E402

M = "LayoutImages/Main Menu/"
BACKGROUND = "LayoutImages/Scenes Background/background.jpg"
PLAIN = "LayoutImages/Support/button_plain.png"
PAD = "LayoutImages/Currency/gift_pad.png"


def button(member, title, frame=PLAIN, **keys):
    return menu_button(member, title, frame=frame, **keys)


def main_menu(root_dir):
    modes = node(Position=pair("50%", 330), children=[
        button("CampaignButton", "Campaign", frame=M + "button_campaign.png", size=(300, 90), Position=pair(-170, 0)),
        button("SurvivalButton", "Survival", frame=M + "button_survival.png", size=(300, 90), Position=pair(170, 0))])
    side = node(Position=pair("50%", 190), children=[
        button("ShopButton", "Store", Position=pair(-230, 0)),
        button("CreditsButton", "Credits", Position=pair(0, 0)),
        button("SettingsButton", "Settings", Position=pair(230, 0))])
    services = node(Position=pair("100%", 60), children=[
        button("Language", "en", frame=M + "button_round.png", size=(72, 72), Position=pair(-60, 0)),
        button("AchievementsButton", "", frame=M + "button_round.png", size=(72, 72), Position=pair(-150, 0)),
        button("LeaderboardButton", "", frame=M + "button_round.png", size=(72, 72), Position=pair(-240, 0)),
        button("GameCenterButton", "", frame=M + "button_round.png", size=(72, 72), Position=pair(-150, 0)),
        button("MoreGamesButton", "", frame=M + "button_round.png", size=(72, 72), Position=pair(-240, 0))])
    root = node(Class="MainMenuScene", ContentSize=pair("100%", "100%"), children=[
        sprite(M + "menu_background.jpg", Position=pair("50%", "50%")),
        node("LayerColor", Member="Upper", Color="#101820", Opacity=140, ContentSize=pair(1024, 70),
             Position=pair(0, 698)),
        node("LayerColor", Member="Bottom", Color="#101820", Opacity=140, ContentSize=pair(1024, 120)),
        sprite(M + "logo.png", Position=pair("50%", 560)),
        modes, side, services,
        node("SubFile", File="Currency/FirstScreenBar")])
    write(root_dir, "MainMenuScene", root)


# (heading tag or None, text key); the texts are in Localization/<language>/Menu.plist.
CREDITS = [
    (1, "Credits_Title"),
    (None, "Credits_Tagline"),
    (2, "Credits_DesignRole"),
    (None, "Credits_DesignTeam"),
    (3, "Credits_ArtRole"),
    (None, "Credits_ArtMadeBy"),
    (4, "Credits_Licences"),
    (None, "Credits_FontsLicence"),
    (None, "Credits_EngineLicence"),
]


def credits_scene(root_dir):
    height = 1200
    lines = []
    y = height - 80
    for tag, text in CREDITS:
        if tag:
            lines.append(node("Label", Class="BMLabel", Tag=tag, Member="CreditsText", Font="Fonts/TItlesFont.fnt", Text=text,
                              Anchor=pair(0.5, 0.5), Position=pair(400, y), Scale=0.8))
            y -= 70
        else:
            lines.append(node("Label", Class="BMLabel", Member="CreditsText", Font=TEXT_FONT, Text=text, Anchor=pair(0.5, 0.5),
                              Position=pair(400, y), Scale=0.6,
                              CustomProperties={"LineWidth": 1200, "Alignment": "Center"}))
            y -= 110
    # The page's end carries a second way back: a plain node with the button touch handler.
    end_back = button("EndBack", "Back", Tag=222, Position=pair(400, 80))
    del end_back["Member"]
    lines.append(end_back)
    scroll = node("ScrollView", Member="ScrollView", ContentSize=pair(800, 600), Anchor=pair(0.5, 0.5),
                  Position=pair("50%", 360), ContainerSize=pair("100%", "200%"), Direction="Vertical",
                  ClipToBounds=True, children=lines)
    root = node(Class="CreditsScene", ContentSize=pair("100%", "100%"), children=[
        sprite(BACKGROUND, Position=pair("50%", "50%")),
        node("LayerColor", Color="#101820", Opacity=160, ContentSize=pair("100%", "100%")),
        scroll,
        button("BackButton", "Back", Position=pair(130, 720))])
    write(root_dir, "CreditsScene", root)


def exit_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), children=[
        sprite(PAD, Member="ContentNode", Scale=pair(1.6, 1.6)),
        label("", Member="Title", Position=pair(0, 90), Color="#ffd040"),
        node("Label", Member="Message", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5), Position=pair(0, 20), Scale=0.6),
        button("Accept", "YES", Position=pair(-120, -80)),
        button("Decline", "NO", Position=pair(120, -80))])
    write(root_dir, "Dialogs/ExitGameDialog",
          node(Class="ConfirmationDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


def settings_dialog(root_dir):
    pad = node(Id="pad", Position=pair("50%", "50%"), children=[
        sprite(PAD, Member="ContentNode", Scale=pair(2.0, 2.6)),
        label("Settings", Position=pair(0, 200), Color="#ffd040"),
        node(Position=pair(-60, 110), children=[sound_switch("sound", 0)]),
        node(Position=pair(60, 110), children=[sound_switch("music", 0)]),
        button("LanguageButton", "English", Position=pair(0, 40)),
        button("TextSizeButton", "Text size", Position=pair(0, -40)),
        node("Label", Member="SampleText", Font=TEXT_FONT, Text="", Anchor=pair(0.5, 0.5),
             Position=pair(0, -110), Scale=0.55),
        button("CloseButton", "Close", Position=pair(0, -190))])
    write(root_dir, "Dialogs/SettingsDialog",
          node(Class="SettingsDialog", ContentSize=pair("100%", "100%"), children=[dim(), pad]),
          dialog_timelines("pad"))


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    main_menu(root_dir)
    credits_scene(root_dir)
    exit_dialog(root_dir)
    settings_dialog(root_dir)


if __name__ == "__main__":
    main(sys.argv[1:])
