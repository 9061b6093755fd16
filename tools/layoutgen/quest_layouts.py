#!/usr/bin/python3
"""Writes the story quests' and the tutorials' layouts (docs/layout-format.md) into GameResources:
the quest screen with its speakers (each with a plate for its translated name), speech area and
"Skip" button, the two-answer choice, the village background, the overlays of the control, equip
and skills tutorials and the pulsing tap indicator. The art comes from tools/artgen/quest_art.py.

Usage: python3 tools/layoutgen/quest_layouts.py [GameResources directory]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from battle_layouts import TEXT_FONT, key, menu_button, node, pair, sprite, timeline, track, write  # noqa: E402

Q = "LayoutImages/Quest/"
PLAIN = "LayoutImages/Support/button_plain.png"
CONTROL_STEPS = ["Health", "Fatigue", "Barrier", "Control", "LetsPlay"]


def small_button(member, title, width):
    """A plain menu button `width` wide with a title small enough for a few words."""
    button = menu_button(member, title, frame=PLAIN, size=(width, 56))
    content = button["Children"][0]
    background, label = content["Children"]
    background["ScaleX"] = width / 200.0
    # The button fits its title into its content node: a narrower one keeps the title small.
    content["ContentSize"] = pair(int(width * 0.6), 56)
    label["Scale"] = 0.45
    return button


def name_plate(side):
    """The plate over a portrait's foot (300 x 380) that carries the speaker's translated name."""
    return sprite(Q + "name_plate.png", Member=side + "NamePlate", Position=pair(150, 38), children=[
        node("Label", Member=side + "SpeakerName", Font="Fonts/MinionBM.fnt", Text="", Alignment="Center",
             Anchor=pair(0.5, 0.5), Position=pair("50%", "50%"), Scale=0.6)])


def quest_scene(root_dir):
    root = node(Class="QuestScene", ContentSize=pair("100%", "100%"), children=[
        sprite(Q + "speech_panel.png", Member="SpeechBackground", Position=pair("50%", 140)),
        sprite(Q + "Captain.png", Id="left", Member="LeftSpeaker", Anchor=pair(0.5, 0), Position=pair(170, 250),
               Visible=False, children=[name_plate("Left")]),
        sprite(Q + "Captain.png", Id="right", Member="RightSpeaker", Anchor=pair(0.5, 0), Position=pair("83%", 250),
               Visible=False, children=[name_plate("Right")]),
        node(Member="SpeechNode", ContentSize=pair(860, 230), Anchor=pair(0.5, 0.5), Position=pair("50%", 140), Z=1),
        dict(small_button("Skip", "Skip", 160), Position=pair("91%", "94%"), Z=2)])
    start = timeline("Start", 0.1)
    start["Callbacks"] = [{"Time": 0.0, "Selector": "PreSetup"}, {"Time": 0.05, "Selector": "StartQuest"}]
    write(root_dir, "Quests/QuestScene", root, [start], autoplay="Start")


def decision_node(root_dir):
    root = node(Class="DecisionNode", ContentSize=pair(640, 90), children=[
        dict(small_button("LeftAnswer", "", 280), Position=pair(160, 45)),
        dict(small_button("RightAnswer", "", 280), Position=pair(480, 45))])
    write(root_dir, "Quests/DecisionNode", root)


def village(root_dir):
    write(root_dir, "Quests/Backgrounds/Village", sprite(Q + "village.jpg", Anchor=pair(0, 0)))


def tap_indicator(root_dir):
    root = sprite(Q + "tap_indicator.png", Id="indicator", Anchor=pair(0.5, 0.5))
    pulse = timeline("Pulse", 1.0, track("indicator", "Scale", key(0, 1.0, "SineInOut"), key(0.5, 1.2, "SineInOut"),
                                         key(1.0, 1.0)), next_name="Pulse")
    write(root_dir, "Support/TapIndicator", root, [pulse], autoplay="Pulse")


def hint(member, position, anchor=(0.5, 0.5), **keys):
    """A text label whose member name is its text key, on a dark pad."""
    return node(Position=position, children=[
        node("LayerColor", Color="#101820", Opacity=190, ContentSize=pair(460, 120), Position=pair(-230, -60)),
        node("Label", Member=member, Font=TEXT_FONT, Text="", Alignment="Center", LineWidth=420,
             Anchor=pair(*anchor), Scale=0.7)], **keys)


def control_tutorial(root_dir):
    places = {"Health": pair(330, 600), "Fatigue": pair(330, 560), "Barrier": pair(420, 420),
              "Control": pair("50%", "50%"), "LetsPlay": pair("50%", "50%")}
    steps = [hint("Tutorial/Control/" + step, places[step], Id=step, Visible=False) for step in CONTROL_STEPS]
    root = node(ContentSize=pair("100%", "100%"), children=[
        node("LayerColor", Color="#000000", Opacity=110, ContentSize=pair("100%", "100%")),
        *steps,
        node("Label", Member="Tutorial/TapToContinue", Font=TEXT_FONT, Text="", Alignment="Center",
             Anchor=pair(0.5, 0.5), Position=pair("50%", 40), Scale=0.6)])
    timelines = []
    for step in CONTROL_STEPS:
        tracks = [track(other, "Visible", key(0, other == step)) for other in CONTROL_STEPS]
        tracks.append(track(step, "Opacity", key(0, 0), key(0.3, 255)))
        timelines.append(timeline(step, 0.3, *tracks))
    write(root_dir, "TutorialControl", root, timelines)


def screen_tutorial(root_dir, name, text_position):
    root = node(ContentSize=pair("100%", "100%"), children=[
        node("LayerColor", Color="#000000", Opacity=140, ContentSize=pair("100%", "100%")),
        hint("Tutorial/%s/Text" % name[len("Tutorial"):], text_position),
        node("Label", Member="Tutorial/TapToContinue", Font=TEXT_FONT, Text="", Alignment="Center",
             Anchor=pair(0.5, 0.5), Position=pair("50%", 40), Scale=0.6)])
    write(root_dir, name, root)


def main(argv):
    root_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "GameResources")
    quest_scene(root_dir)
    decision_node(root_dir)
    village(root_dir)
    tap_indicator(root_dir)
    control_tutorial(root_dir)
    screen_tutorial(root_dir, "TutorialEquip", pair("50%", "60%"))
    screen_tutorial(root_dir, "TutorialSkills", pair("50%", "60%"))


if __name__ == "__main__":
    main(sys.argv[1:])
