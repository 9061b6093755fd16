/*
 * Checks the battle speed button: a press moves on to the next speed, tells the listener and
 * stores the choice, and a stored value outside 1 to 3 is brought into that range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BattleTestSupport.h"
#include "battle/SpeedButton.h"
#include "platform/UserDefault.h"

using namespace ww;

namespace {

using SpeedButtonTest = battletest::SceneFixture;

TEST_F(SpeedButtonTest, CyclesOneTwoThreeAndKeepsTheChoice) {
    engine::RefPtr<SpeedButton> button = SpeedButton::create();
    std::vector<int> heard;
    button->setSpeedListener([&](int speed) { heard.push_back(speed); });
    EXPECT_EQ(button->getSpeed(), 1);
    // From speed 1, four presses give 2, 3, 1, 2, so the step from 3 back to 1 is covered.
    for (int i = 0; i < 4; ++i) button->getCallback()();
    EXPECT_EQ(heard, (std::vector<int>{2, 3, 1, 2}));
    engine::UserDefault::getInstance().reload();  // it was flushed
    EXPECT_EQ(SpeedButton::getStoredSpeed(), 2);
    EXPECT_EQ(SpeedButton::create()->getSpeed(), 2);
}

TEST_F(SpeedButtonTest, DamagedStoredSpeedIsClamped) {
    // The first entry spells out std::pair so that the braces after it take the same type.
    for (auto [stored, expected] : {std::pair{0, 1}, {-4, 1}, {9, 3}, {3, 3}}) {
        engine::UserDefault::getInstance().setIntegerForKey(SpeedButton::SPEED_KEY, stored);
        EXPECT_EQ(SpeedButton::getStoredSpeed(), expected) << stored;
    }
}

}  // namespace
