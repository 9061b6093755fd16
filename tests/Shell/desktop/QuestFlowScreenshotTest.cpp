// Plays a new player's first steps in a real window on a virtual display (Xvfb with Mesa's
// software renderer) by scripted taps at the layouts' member positions: the first level's story
// quest before its battle (Russian), the control tutorial holding that battle, and the inventory's
// equip tutorial. Probes the pixels of what each shows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points (y up) in a 1024 x 768 window.
const engine::Vec2 MENU_CAMPAIGN{342, 330}, CHAPTER_ONE{512, 380}, MARKER_1_1{180, 251}, PLAY{742, 125};
const engine::Vec2 MAP_INVENTORY{512, 44};
const engine::Vec2 LEFT_FACE{170, 478}, RIGHT_FACE{850, 478};
const engine::Vec2 SPEECH_PANEL{512, 100}, FIRST_LINES{250, 193};
const engine::Vec2 TAP_TO_COMPLETE{512, 706};  // 0.92 of the height
const engine::Vec2 ANYWHERE{512, 600}, MIDDLE{512, 384};
const engine::Vec2 HEALTH_HINT{330, 600}, TAP_TO_CONTINUE{512, 40};
const engine::Vec2 EQUIP_HINT{512, 460}, INFO_TITLE{512, 614};

bool skin(Rgb c) {
    return c.r > 180 && c.g > 140 && c.g < 205 && c.b > 110 && c.b < 180 && c.r > c.b + 30;
}
bool cream(Rgb c) {
    return c.r > 200 && c.g > 180 && c.b > 130 && c.r > c.b + 30;
}
bool dark(Rgb c) {
    return c.r + c.g + c.b < 150;
}
bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool gold(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 110;
}

// A player who has seen the first chapter's intro and nothing else; `language` as the setting.
std::string newPlayerSettings(const std::string& language) {
    std::string settings = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>ChapterIntroShown1</key>
	<true/>
)";
    if (!language.empty()) settings += "\t<key>Language</key>\n\t<string>" + language + "</string>\n";
    return settings + "</dict>\n</plist>\n";
}

class QuestFlowScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void start(const std::string& folder, const std::string& language) {
        prepare(folder);
        if (IsSkipped()) return;
        settings_ = dir_ / "settings.plist";
        std::ofstream(settings_) << newPlayerSettings(language);
    }
    void run(const std::string& name, const std::string& script, int frames, Screenshot& shot,
             std::string& log) {
        play(name, "", script, frames, shot, &log);
        EXPECT_EQ(log.find("E/assert"), std::string::npos) << log;
    }
    // Menu, Campaign, chapter 1, marker 1-1, Play: the quest is up by frame 640.
    static std::string toQuest() {
        return tap(150, MENU_CAMPAIGN) + tap(220, CHAPTER_ONE) + tap(440, MARKER_1_1) + tap(540, PLAY);
    }
    // Five taps a second apart: the quest's four waiting lines and its reward, then "TapToComplete".
    static std::string throughTheQuest() {
        std::string taps;
        for (int frame = 640; frame <= 880; frame += 60) taps += tap(frame, ANYWHERE);
        return taps;
    }
};

TEST_F(QuestFlowScreenshotTest, InRussianPlayShowsTheStartQuestBeforeTheBattle) {
    start("questflow-quest", "ru");
    if (IsSkipped()) return;
    // The captain speaks alone on the panel; the battle has not begun.
    Screenshot quest;
    std::string log;
    run("quest", toQuest(), 700, quest, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(quest.count(LEFT_FACE, 30, 30, skin), 1500);
    EXPECT_LT(quest.count(RIGHT_FACE, 30, 30, skin), 100);
    EXPECT_GT(quest.count(SPEECH_PANEL, 300, 40, cream), 15000);
    EXPECT_GT(quest.count(FIRST_LINES, 150, 20, dark), 300) << "the first line typed";
    EXPECT_LT(quest.count(TAP_TO_COMPLETE, 480, 25, bright), 1000);
    EXPECT_NE(log.find("analytics: screen Quests"), std::string::npos);
    EXPECT_EQ(log.find("game/start_level/1-1"), std::string::npos) << "the battle waits for the quest";

    // Through its lines and reward: both speakers, then the white "TapToComplete" near the top.
    Screenshot complete;
    run("complete", toQuest() + throughTheQuest(), 940, complete, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(complete.count(RIGHT_FACE, 30, 30, skin), 1500);
    EXPECT_GT(complete.count(TAP_TO_COMPLETE, 480, 25, bright), 4000);
    EXPECT_EQ(log.find("game/start_level/1-1"), std::string::npos);
}

TEST_F(QuestFlowScreenshotTest, TheFirstBattleHoldsForTheControlTutorialUntilSixTaps) {
    start("questflow-control", "ru");
    if (IsSkipped()) return;
    // The tap on "TapToComplete" starts the battle; half a second later the first page, "Health".
    const std::string toBattle = toQuest() + throughTheQuest() + tap(960, ANYWHERE);
    Screenshot health;
    std::string log;
    run("health", toBattle, 1020, health, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_NE(log.find("game/start_level/1-1"), std::string::npos);
    EXPECT_GT(health.count(HEALTH_HINT, 130, 25, bright), 400);
    EXPECT_GT(health.count(TAP_TO_CONTINUE, 200, 12, bright), 200);

    // The fifth tap leaves the last page up; the sixth ends it: no page, no prompt, the field.
    for (int taps : {5, 6}) {
        std::string script = toBattle;
        for (int i = 0; i < taps; ++i) script += tap(1100 + 30 * i, MIDDLE);
        Screenshot shot;
        run("taps-" + std::to_string(taps), script, 1320, shot, log);
        if (HasFatalFailure() || IsSkipped()) return;
        const int prompt = shot.count(TAP_TO_CONTINUE, 200, 12, bright);
        if (taps < 6) {
            EXPECT_GT(prompt, 200) << taps << " taps";
        } else {
            EXPECT_LT(prompt, 20) << taps << " taps";
            EXPECT_LT(shot.count(HEALTH_HINT, 130, 25, bright), 20);
        }
    }
}

TEST_F(QuestFlowScreenshotTest, TheInventoryShowsTheEquipTutorialAndItsTapOpensTheInfoDialog) {
    start("questflow-equip", "");
    if (IsSkipped()) return;
    const std::string toInventory = tap(150, MENU_CAMPAIGN) + tap(220, CHAPTER_ONE) + tap(440, MAP_INVENTORY);
    Screenshot overlay;
    std::string log;
    run("overlay", toInventory, 620, overlay, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(overlay.count(EQUIP_HINT, 140, 45, bright), 800);
    EXPECT_GT(overlay.count(TAP_TO_CONTINUE, 200, 12, bright), 200);
    EXPECT_LT(overlay.count(INFO_TITLE, 180, 20, gold), 50);

    // A tap well after its first 1.5 s: the overlay goes and the info dialog opens.
    Screenshot info;
    run("info", toInventory + tap(640, MIDDLE), 720, info, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_LT(info.count(TAP_TO_CONTINUE, 200, 12, bright), 20);
    EXPECT_GT(info.count(INFO_TITLE, 180, 20, gold), 1000);
}

}  // namespace
