// Plays a story quest by name (--quest) in a real window on a virtual display (Xvfb with Mesa's
// software renderer) by scripted taps, and probes the pixels of what it shows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped quest layouts in a 1024 x 768 window (y up).
const engine::Vec2 CAPTAIN_FACE{170, 490}, SCOUT_FACE{850, 490};
const engine::Vec2 PANEL{512, 60};
const engine::Vec2 LEFT_ANSWER{352, 150}, LEFT_ANSWER_FACE{230, 150}, RIGHT_ANSWER_FACE{550, 150};
const engine::Vec2 SPEECH{512, 150};
const engine::Vec2 ANYWHERE{512, 600};
// The name plates over the portraits' feet (210 x 46).
const engine::Vec2 CAPTAIN_PLATE{170, 288}, SCOUT_PLATE{850, 288};
const Rgb ANSWER_GREEN{101, 143, 90};
const Rgb PANEL_CREAM{225, 206, 164};

bool greenish(Rgb c) {
    return c.g > c.r + 30;
}
bool dark(Rgb c) {
    return c.r + c.g + c.b < 150;
}
bool ink(Rgb c) {
    return c.r + c.g + c.b < 300;
}
bool plateCream(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b > 100 && c.b < 190;
}
// How many pixels of the box around `centre` differ plainly between two pictures.
int differing(const Screenshot& a, const Screenshot& b, engine::Vec2 centre, float halfWidth,
              float halfHeight) {
    int n = 0;
    for (float y = centre.y - halfHeight; y <= centre.y + halfHeight; ++y)
        for (float x = centre.x - halfWidth; x <= centre.x + halfWidth; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90 ? 1 : 0;
        }
    return n;
}

class QuestScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void SetUp() override {
        prepare("quest-screenshot");
        rejectDataErrors_ = true;
    }
    // The scout's quest by name on a fresh game.
    void playQuest(const std::string& name, const std::string& script, int frames, Screenshot& shot) {
        play(name, "--quest Ch1_Scout", script, frames, shot);
    }
};

TEST_F(QuestScreenshotTest, TheScoutAsksForADecisionAndTheAnswerPlaysItsBranch) {
    // The launch is done well before frame 300; two taps move through the two waiting lines.
    const std::string toDecision = tap(300, ANYWHERE) + tap(340, ANYWHERE);
    Screenshot decision;
    playQuest("decision", toDecision, 420, decision);
    EXPECT_TRUE(near(decision.at(CAPTAIN_FACE.x, CAPTAIN_FACE.y), {211, 171, 141}, 12));
    EXPECT_TRUE(near(decision.at(SCOUT_FACE.x, SCOUT_FACE.y), {198, 151, 119}, 12));
    EXPECT_TRUE(near(decision.at(PANEL.x, PANEL.y), PANEL_CREAM, 12));
    EXPECT_TRUE(near(decision.at(LEFT_ANSWER_FACE.x, LEFT_ANSWER_FACE.y), ANSWER_GREEN, 16));
    EXPECT_TRUE(near(decision.at(RIGHT_ANSWER_FACE.x, RIGHT_ANSWER_FACE.y), ANSWER_GREEN, 16));
    EXPECT_GT(decision.count(SPEECH, 300, 40, greenish), 10000) << "both answers";

    // Each portrait's plate carries the speaker's name in the player's language, not one painted in.
    for (const engine::Vec2& plate : {CAPTAIN_PLATE, SCOUT_PLATE}) {
        EXPECT_GT(decision.count(plate, 95, 14, plateCream), 3000) << "the plate at " << plate.x;
        EXPECT_GT(decision.count(plate, 95, 14, ink), 150) << "a name on it";
    }
    Screenshot inRussian;
    settings_ = dir_ / "ru-UserDefault.plist";
    std::ofstream(settings_)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>Language</key>\n\t<string>ru</string>\n</dict>\n</plist>\n";
    playQuest("decision-ru", toDecision, 420, inRussian);
    for (const engine::Vec2& plate : {CAPTAIN_PLATE, SCOUT_PLATE}) {
        EXPECT_GT(inRussian.count(plate, 95, 14, ink), 150) << "a name on the plate at " << plate.x;
        EXPECT_GT(differing(decision, inRussian, plate, 95, 14), 300) << "the name translated";
    }
    settings_.clear();

    // "Let him go": the answers go and the branch's line is typed in the speech area.
    Screenshot branch;
    playQuest("branch", toDecision + tap(380, LEFT_ANSWER), 460, branch);
    EXPECT_EQ(branch.count(SPEECH, 300, 30, greenish), 0);
    EXPECT_GT(branch.count({512, 200}, 400, 30, dark), 500) << "the branch's text";
}

}  // namespace
