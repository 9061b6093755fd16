/*
 * Plays the shipped quests around levels "1-1" and "1-2" and checks when the callback that moves
 * the game on is run. With no quest to show, the callback runs inside the call, which returns
 * false. Otherwise the call returns true, records the moment in the profile, and holds the
 * callback until the quest is completed and tapped once more. The tests find the quest in the
 * running scene, tap it forward and read the outcome from the profile. Language and directory
 * index live in singletons, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/app/WidgetTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "battle/Level.h"
#include "platform/FileUtils.h"
#include "progression/Achievement.h"
#include "progression/AchievementsTracker.h"
#include "screens/DecisionNode.h"
#include "screens/QuestScene.h"
#include "screens/QuestSteps.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantMap;

namespace {

// The shipped levels, quests and texts (through the generated directory index) in one language.
class QuestStepsTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths(
            {std::string(WW_SOURCE_DIR) + "/GameResources/",
             std::string(WW_BINARY_DIR) + "/generated-resources/"});
        // Comes after the search paths are set, so that an index built under other paths is not
        // used for these.
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        // What the launch preloads: the rewarded potion's icon.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Potions.plist");
    }
    void TearDown() override {
        Localization::getInstance()->setLanguage("en");
        WidgetSceneTest::TearDown();
        FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    static void speak(const char* language) {
        Localization* texts = Localization::getInstance();
        // Goes through the other language first, so the second call is a real change even when the
        // wanted language is already set: "en" goes ru, en and "ru" goes en, ru.
        texts->setLanguage(language == std::string("en") ? "ru" : "en");
        texts->setLanguage(language);
    }
    // Looks only at the direct children of the running scene; gives null when no scene runs or
    // none of them is a quest.
    QuestScene* shownQuest() const {
        engine::Scene* running = director().getRunningScene();
        for (engine::Node* child : running ? running->getChildren() : std::vector<engine::Node*>{})
            if (auto* quest = dynamic_cast<QuestScene*>(child)) return quest;
        return nullptr;
    }
    // Taps through a started quest until it asks for a decision or completes.
    void tapUntilWaiting(QuestScene* quest) {
        // The limit of 40 taps makes a stuck quest fail the caller's next check instead of hanging
        // the run. Completion is tested before each tap, so the tap that closes a completed quest
        // is left to the caller.
        for (int i = 0; i < 40 && !quest->isCompleted() && quest->canSkip(); ++i) {
            tap({512, 600});
            frames(30);
        }
    }
};

TEST_F(QuestStepsTest, InEnglishTheBattleStartsAtOnceAndNothingIsRecorded) {
    speak("en");
    RefPtr<Level> level(Level::create("1-1"));
    int started = 0;
    EXPECT_FALSE(QuestSteps::showStartQuestThen(level.get(), [&] { ++started; }));
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(profile().wasQuestShown("1-1", QuestSteps::BEFORE_MOMENT));
}

TEST_F(QuestStepsTest, InRussianTheStartQuestPlaysOnceThenTheBattle) {
    speak("ru");
    RefPtr<Level> level(Level::create("1-1"));
    int started = 0;
    EXPECT_TRUE(QuestSteps::showStartQuestThen(level.get(), [&] { ++started; }));
    EXPECT_TRUE(profile().wasQuestShown("1-1", QuestSteps::BEFORE_MOMENT)) << "recorded when shown";
    // The quest is looked up only after some frames have run, and the callback must still be
    // waiting then.
    frames(10);
    QuestScene* quest = shownQuest();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(started, 0);
    tapUntilWaiting(quest);
    ASSERT_TRUE(quest->isCompleted());
    tap({512, 600});
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(QuestSteps::showStartQuestThen(level.get(), [&] { ++started; }));
    EXPECT_EQ(started, 2) << "the second time the battle starts at once";
}

TEST_F(QuestStepsTest, ARussianWinOfTheSecondLevelPlaysTheScoutAndMercifulHearsTheChoice) {
    speak("ru");
    VariantMap merciful = engine::FileUtils::getInstance().getValueMapFromFile("Achievements/Merciful.plist");
    merciful["Name"] = "Merciful";
    // The tracker has to exist before the answer is tapped, since it is the choice made during the
    // quest that completes the achievement. The name is put into the map by hand because the
    // tracker is later asked for it by that name.
    RefPtr<AchievementsTracker> tracker(AchievementsTracker::create());
    tracker->loadAndRestore({merciful}, {});
    RefPtr<Level> level(Level::create("1-2"));
    int left = 0;
    EXPECT_TRUE(QuestSteps::showEndQuestThen(level.get(), [&] { ++left; }));
    EXPECT_TRUE(profile().wasQuestShown("1-2", QuestSteps::AFTER_MOMENT));
    frames(10);
    QuestScene* quest = shownQuest();
    ASSERT_NE(quest, nullptr);
    // Stops at the decision, where the quest can no longer be skipped; the same helper carries on
    // to the end once an answer is tapped.
    tapUntilWaiting(quest);
    DecisionNode* decision = nullptr;
    for (engine::Node* child : quest->getSpeechNode()->getChildren())
        if (auto* node = dynamic_cast<DecisionNode*>(child)) decision = node;
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(decision->getDecisionName(), "SpareTheScout");
    frames(20);
    tap(centreOf(decision->getLeftAnswer()));
    EXPECT_EQ(profile().getValueForKey("SpareTheScout", "").asString(), "Spare");
    EXPECT_FLOAT_EQ(tracker->getAchievement("Merciful")->getCompletionProgress(), 1);
    tapUntilWaiting(quest);
    ASSERT_TRUE(quest->isCompleted());
    EXPECT_EQ(left, 0);
    tap({512, 600});
    EXPECT_EQ(left, 1) << "then the battle is left";
}

}  // namespace
