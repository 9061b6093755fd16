/*
 * Plays small quests, built in memory as event dictionaries, on a real quest screen and checks
 * what appears, what is paid and when the quest ends. The builder functions make the events;
 * play() wraps them into a quest, adds the screen to the running scene and steps frames until the
 * "Events" branch has begun. By then the first event has run, so the event index, which counts
 * events already run, stands at 1. From there a test moves on by taps, button presses or elapsed
 * time: a negative "NextDelay" waits for a tap, any other value runs on a timer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/WidgetTestSupport.h"
#include "app/EventDispatcherHelper.h"
#include "app/EventSubscription.h"
#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/TypingAction.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "progression/Inventory.h"
#include "progression/QuestInfo.h"
#include "screens/DecisionNode.h"
#include "screens/ItemButton.h"
#include "screens/QuestScene.h"
#include "support/ScreenGeometry.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// The default delay of -1 holds the quest at this text until a tap; 0 goes on at once and 1 after
// a second. With canSkip false a tap does nothing and only the timer can move on.
VariantMap text(const char* words, float delay = -1, bool canSkip = true) {
    return {
        {"Type", "Text"}, {"Text", words}, {"Alignment", "Left"}, {"NextDelay", delay}, {"CanSkip", canSkip}};
}

// The type chooses the side, and the sprite is a bare portrait name or "None" to hide that side.
// An animated change adds 0.4 seconds to the delay before the next event.
VariantMap speaker(const char* type, const char* sprite, bool animated, float delay = -1) {
    return {{"Type", type}, {"Sprite", sprite}, {"Animated", animated}, {"NextDelay", delay}};
}

VariantMap coins(float amount, float delay = -1) {
    return {{"Type", "Reward"}, {"Currency", "Coins"}, {"Amount", amount}, {"NextDelay", delay}};
}

// The branch name doubles as the title, so a test can tell the answers apart by one word. The
// score is added to the profile's "DecisionScore" when the answer is chosen.
VariantMap answer(const char* branch, int score) {
    return {{"Title", branch}, {"Branch", branch}, {"DecisionScore", score}};
}

// No "NextDelay" is set, since the quest goes on through the chosen answer's branch.
VariantMap decision(const char* name, VariantMap first, VariantMap second) {
    return {
        {"Type", "Decision"}, {"Name", name}, {"Answer1", std::move(first)}, {"Answer2", std::move(second)}};
}

// The quest screen of the shipped layout over a running scene, started by its own timeline.
class QuestSceneTest : public widgettest::WidgetSceneTest {
protected:
    // Branches become top-level entries beside "Setup" and "Events", which are written last and
    // would replace branches of the same name. A test that calls this twice takes the earlier
    // screen out of the scene first, because only the `screen` reference is replaced here.
    QuestScene* play(VariantList events, VariantMap branches = {}, VariantList setup = {}) {
        VariantMap dictionary = std::move(branches);
        dictionary["Setup"] = std::move(setup);
        dictionary["Events"] = std::move(events);
        RefPtr<QuestInfo> info(QuestInfo::create(dictionary));
        screen = QuestScene::create(info.get());
        EXPECT_NE(screen.get(), nullptr);
        screen->setFinishCallback([this] { ++finishes; });
        scene->addChild(screen.get());
        // The layout's "Start" timeline calls "PreSetup" and "StartQuest" within its first frames.
        for (int i = 0; i < 30 && screen->getCurrentBranch().empty(); ++i) frames(1);
        // The loop above gives up after 30 frames; a timeline that never starts the quest then
        // shows here as an empty branch.
        EXPECT_EQ(screen->getCurrentBranch(), QuestScene::EVENTS_BRANCH);
        return screen.get();
    }
    // A tap here is meant for the quest itself and not for the Skip button.
    engine::Vec2 middle() const { return {512, 600}; }
    // Returns the text lines in child order, oldest first. Reward items and decisions share the
    // same parent node and are left out.
    std::vector<engine::Label*> lines() const {
        std::vector<engine::Label*> found;
        for (engine::Node* child : screen->getSpeechNode()->getChildren())
            if (auto* label = engine::Label::asLabel(child)) found.push_back(label);
        return found;
    }
    // Typing reveals a label letter by letter, each letter being a child node, so the label's own
    // visibility is not enough to tell that the text is complete.
    static bool fullyShown(engine::Label* label) {
        if (!label->isVisible()) return false;
        for (engine::Node* letter : label->getChildren())
            if (!letter->isVisible()) return false;
        return true;
    }
    // Gives null while no decision is on the screen, so a decision event must have run before the
    // result is used.
    DecisionNode* decisionNode() const {
        for (engine::Node* child : screen->getSpeechNode()->getChildren())
            if (auto* node = dynamic_cast<DecisionNode*>(child)) return node;
        return nullptr;
    }
    void press(MenuButton* button) {
        frames(20);  // past the button's double-click guard
        tap(centreOf(button));
    }

    // Holds a reference of its own, so the screen can still be read after it has left the scene.
    RefPtr<QuestScene> screen;
    // Grows with each call of the finish callback and is not reset by play(), so a test can tell
    // one finish from two.
    int finishes = 0;
};

struct TimingCase {
    const char* name;
    VariantMap first;
    float before, after;  // the second event has not run at `before` seconds, it has at `after` (< 0: never)
};

class QuestTimingTest : public QuestSceneTest, public testing::WithParamInterface<TimingCase> {};

// Both times count from the end of play(). For 0.45 and 0.55 the test waits 0.45 seconds, expects
// index 1, waits the remaining 0.10 and expects index 2.
TEST_P(QuestTimingTest, TheNextEventRunsAfterTheDelayPlusTheSpeakerMove) {
    const TimingCase& c = GetParam();
    play({c.first, text("next")});
    ASSERT_EQ(screen->getEventIndex(), 1u);
    seconds(c.before);
    EXPECT_EQ(screen->getEventIndex(), 1u) << "too early";
    // A negative `after` means that time alone never moves the quest on, so the wait already done
    // is the whole test.
    if (c.after < 0) return;
    seconds(c.after - c.before);
    EXPECT_EQ(screen->getEventIndex(), 2u) << "too late";
}

// The timed pairs lie 0.05 seconds either side of the expected moment: the plain speaker is due at
// 0.5, the animated one at 1 + 0.4 = 1.4, hence 1.35 and 1.45. Where `before` is 0, the second
// event must not run inside play() itself but must follow within 0.05 seconds.
INSTANTIATE_TEST_SUITE_P(
    Delays, QuestTimingTest,
    testing::Values(TimingCase{"TextWithNoDelayAtOnce", text("first", 0), 0, 0.05f},
                    TimingCase{"PlainSpeakerHalfASecond", speaker("SetLeftSpeaker", "Captain", false, 0.5f),
                               0.45f, 0.55f},
                    TimingCase{"AnimatedSpeakerDelayPlusFourTenths",
                               speaker("SetRightSpeaker", "Scout", true, 1), 1.35f, 1.45f},
                    TimingCase{"NegativeDelayWaitsForATap", text("first", -1), 3, -1},
                    TimingCase{"MissingDelayIsNone", VariantMap{{"Type", "Clear"}}, 0, 0.05f}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// One tap does two things: it completes the line still being typed and starts the next event.
// Nobody taps for the second line, so it has to finish by its own typing.
TEST_F(QuestSceneTest, AWaitingTextTypesItselfOutAndATapMovesOnShowingItWhole) {
    play({text("A long line of speech that takes a while to type"), text("second")});
    engine::Label* first = lines().at(0);
    seconds(0.1f);
    EXPECT_FALSE(fullyShown(first));
    tap(middle());
    frames(2);
    EXPECT_TRUE(fullyShown(first)) << "the tap cuts the typing";
    EXPECT_EQ(screen->getEventIndex(), 2u);
    ASSERT_EQ(lines().size(), 2u);
    // The y axis points up, so a smaller y is lower on the screen.
    EXPECT_LT(lines()[1]->getPositionY(), first->getPositionY()) << "the speech area fills downwards";
    seconds(2);
    EXPECT_TRUE(fullyShown(lines()[1])) << "the last text types out by itself";
    EXPECT_EQ(screen->getEventIndex(), 2u);
}

TEST_F(QuestSceneTest, AnUnskippableEventIgnoresTapsButItsTimerStillRuns) {
    play({text("locked", 1, false), text("after")});
    tap(middle());
    EXPECT_EQ(screen->getEventIndex(), 1u);
    // Just past the event's delay of one second; the ignored tap must neither shorten nor cancel
    // that timer.
    seconds(1.1f);
    EXPECT_EQ(screen->getEventIndex(), 2u);
}

TEST_F(QuestSceneTest, SpeakerNoneHidesThatSideAndTheOldPortraitLeavesTheCache) {
    // The first event has already run when play() returns, and the three taps below run the other
    // three in order.
    play({speaker("SetLeftSpeaker", "Captain", false), speaker("SetRightSpeaker", "Scout", false),
          speaker("SetLeftSpeaker", "None", false), speaker("SetRightSpeaker", "None", false)});
    EXPECT_TRUE(screen->getLeftSpeaker()->isVisible());
    tap(middle());
    EXPECT_TRUE(screen->getRightSpeaker()->isVisible());
    // Holding the texture keeps it alive after the cache drops it, so its path can still be asked
    // for in the last check.
    RefPtr<engine::Texture2D> scout(screen->getRightSpeaker()->getTexture());
    for (int i = 0; i < 2; ++i) tap(middle());
    EXPECT_FALSE(screen->getLeftSpeaker()->isVisible());
    EXPECT_FALSE(screen->getRightSpeaker()->isVisible());
    // A new picture on the side now hidden replaces the Scout portrait, whose path must then be
    // gone from the cache.
    screen->setRightSpeakerSprite("LayoutImages/Quest/Elder.png", false);
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(scout->getPath()), nullptr);
}

// The arguments are an area 800 wide and a text 300 wide, with a margin of 20. Left starts at 20,
// right at 800 - 300 - 20 = 480, and centre at (800 - 300) / 2 = 250. An unknown alignment gives 0
// and logs one assertion that names it.
TEST(QuestTextPlacementTest, LinesStartByTheirAlignment) {
    struct Case {
        const char* alignment;
        float x;
    };
    for (const Case& c : {Case{"Left", 20}, Case{"Right", 800 - 300 - 20}, Case{"Center", 250}})
        EXPECT_FLOAT_EQ(QuestScene::textX(c.alignment, 800, 300), c.x) << c.alignment;
    engine::ScopedLogCapture capture;
    EXPECT_FLOAT_EQ(QuestScene::textX("Top", 800, 300), 0);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_TRUE(capture.contains("Top"));
}

// The score starts at 3 and the left answer adds 2, so 5 means it was counted once and 7 would
// mean twice. "Punish" adds no score, so it is the stored branch, the current branch and its 7
// coins that would give away a second answer.
TEST_F(QuestSceneTest, TheFirstAnswerCountsOnceAndTheOtherButtonIsDeadToo) {
    profile().setValueForKey(Variant(3), "DecisionScore");
    int heard = 0;
    std::string heardBranch;
    // The decision's name is also the name of the event sent out, and its user data points to a
    // Variant holding the chosen branch. The captured variables are declared first, so they
    // outlive the subscription.
    EventSubscription listening("SpareTheScout", [&](engine::EventCustom& event) {
        ++heard;
        heardBranch = static_cast<Variant*>(event.getUserData())->asString();
    });
    const float coinsBefore = profile().getCurrencyAmount("Coins");
    play({decision("SpareTheScout", answer("Spare", 2), answer("Punish", 0))},
         {{"Spare", VariantList{coins(100), text("thanks")}}, {"Punish", VariantList{coins(7)}}});
    DecisionNode* choice = decisionNode();
    ASSERT_NE(choice, nullptr);
    tap(middle());
    EXPECT_EQ(screen->getEventIndex(), 1u) << "a decision is not skipped by a tap";
    press(choice->getLeftAnswer());
    press(choice->getLeftAnswer());
    press(choice->getRightAnswer());
    EXPECT_EQ(profile().getValueForKey("DecisionScore", 0).asInt(), 5);
    EXPECT_EQ(profile().getValueForKey("SpareTheScout", "").asString(), "Spare");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardBranch, "Spare");
    // Exactly 100 coins: a branch started twice would pay 200, and the other branch would add 7.
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), coinsBefore + 100);
    EXPECT_EQ(screen->getCurrentBranch(), "Spare");
}

// Only the chosen branch is absent from the quest. Choosing it must not leave the player stuck:
// the quest counts as completed at once, and the next tap finishes it.
TEST_F(QuestSceneTest, ABranchTheQuestLacksIsReportedAndCompletes) {
    play({decision("Gate", answer("Nowhere", 1), answer("Shut", 0))}, {{"Shut", VariantList{text("shut")}}});
    // Capturing starts after play(), so the message can only come from the press.
    engine::ScopedLogCapture capture;
    press(decisionNode()->getLeftAnswer());
    EXPECT_TRUE(capture.contains("Nowhere"));
    EXPECT_TRUE(screen->isCompleted());
    tap(middle());
    EXPECT_EQ(finishes, 1);
}

TEST_F(QuestSceneTest, ClearingOrFinishingATypedTextLeavesNothingToCut) {
    // Under the address sanitizer: the next event must not touch a freed typing action.
    play({text("typing away for a good long while", -1), VariantMap{{"Type", "Clear"}, {"NextDelay", -1.0f}},
          text("short"), text("after it finished")});
    tap(middle());  // Clear during typing
    EXPECT_EQ(screen->getTypingAction(), nullptr);
    EXPECT_TRUE(lines().empty());
    tap(middle());  // "short"
    seconds(1);     // typed out and done
    // Once typed out, the action is still returned by the screen. The reference keeps it alive
    // while the next event takes over, which must cope with an action that is already done.
    RefPtr<TypingAction> done(screen->getTypingAction());
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->isDone());
    tap(middle());
    frames(2);
    // Clear emptied the speech area, so only the two texts after it are counted.
    EXPECT_EQ(lines().size(), 2u);
}

// The second change comes 0.1 seconds into the first one's 0.4 second move, while the portrait is
// away from its place. A resting position read from the sprite at that moment would leave it
// displaced for good.
TEST_F(QuestSceneTest, TwoSpeakerChangesInOneMoveEndAtHome) {
    play({speaker("SetLeftSpeaker", "Captain", true, -1), speaker("SetLeftSpeaker", "Scout", true, -1)});
    engine::Sprite* left = screen->getLeftSpeaker();
    // Read straight after play(), before any time has passed for the move to shift the sprite.
    const engine::Vec2 home = left->getPosition();
    seconds(0.1f);
    tap(middle());
    seconds(1);
    EXPECT_FLOAT_EQ(left->getPositionX(), home.x);
    EXPECT_FLOAT_EQ(left->getPositionY(), home.y);
    EXPECT_TRUE(left->isVisible());
}

TEST_F(QuestSceneTest, RewardsPayMoneySilentlyAndShowAnItemOnlyWhenItLoads) {
    // The potion's icon is drawn from this sheet.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Potions.plist");
    // Both amounts are read before play(), because play() already runs the first event and pays
    // the gems.
    const float gems = profile().getCurrencyAmount("Gems");
    const std::size_t items = profile().getInventory()->getItems().size();
    play({VariantMap{{"Type", "Reward"}, {"Currency", "Gems"}, {"Amount", 5}, {"NextDelay", -1.0f}},
          VariantMap{{"Type", "Reward"}, {"Item", "Potions/Health/large"}, {"NextDelay", -1.0f}},
          VariantMap{{"Type", "Reward"}, {"Item", "Potions/Nothing/here"}, {"NextDelay", -1.0f}}});
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), gems + 5);
    EXPECT_TRUE(screen->getSpeechNode()->getChildren().empty());
    tap(middle());
    EXPECT_EQ(profile().getInventory()->getItems().size(), items + 1);
    ASSERT_EQ(screen->getSpeechNode()->getChildren().size(), 1u);
    auto* shown = dynamic_cast<ItemButton*>(screen->getSpeechNode()->getChildren()[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCount(), 1);
    // The button shows the very object the inventory holds, compared by address and not by
    // content.
    EXPECT_EQ(shown->getItem(), profile().getInventory()->getItems().back().get());
    {
        // The capture covers just the event with the unknown item, so the assertion it sees
        // belongs to that event.
        engine::ScopedLogCapture capture;
        tap(middle());
        EXPECT_GE(capture.assertionCount(), 1u);
        EXPECT_TRUE(capture.contains("Potions/Nothing/here"));
    }
    EXPECT_EQ(profile().getInventory()->getItems().size(), items + 1);
    EXPECT_EQ(screen->getSpeechNode()->getChildren().size(), 1u);
}

// The coins are due one second after the text. Skip comes before that, so the pending timer must
// die with the quest; otherwise the coins would still be paid during the two seconds that follow.
TEST_F(QuestSceneTest, SkipDuringADelayFinishesOnceAndNothingRunsLater) {
    play({text("wait", 1), coins(50)});
    const float coinsBefore = profile().getCurrencyAmount("Coins");
    MenuButton* skip = nullptr;
    for (engine::Node* child : screen->getChildren())
        if (auto* button = dynamic_cast<MenuButton*>(child)) skip = button;
    ASSERT_NE(skip, nullptr);
    // The press first waits 20 frames, which must stay shorter than the text's one-second delay,
    // or the coins would be paid before Skip is reached.
    press(skip);
    EXPECT_EQ(finishes, 1);
    seconds(2);
    tap(middle());
    EXPECT_EQ(finishes, 1);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), coinsBefore);
    EXPECT_EQ(screen->getEventIndex(), 1u);
}

// With no event left, the first tap only completes the quest and brings up the label. Finishing
// takes another tap, and further taps must not call the callback again.
TEST_F(QuestSceneTest, TheEndPulsesTapToCompleteAndTheFirstTapOnlyFinishes) {
    play({text("the end")});
    tap(middle());
    ASSERT_TRUE(screen->isCompleted());
    engine::Label* complete = screen->getTapToCompleteLabel();
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_FLOAT_EQ(complete->getPositionY(), director().getVisibleSize().height * 0.92f);
    seconds(1.5f);
    // Read 1.5 seconds in, when the pulse must have taken the label below full opacity; a label
    // that stays still would remain at 255.
    EXPECT_LT(complete->getOpacity(), 255) << "pulsing";
    EXPECT_EQ(finishes, 0);
    tap(middle());
    tap(middle());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(screen->getEventIndex(), 1u);
}

// The Russian words are wider than the screen at the title font's size.
TEST_F(QuestSceneTest, TapToCompleteFitsBesideSkipInEveryLanguage) {
    testsupport::useBuiltDirectoryIndex();
    for (const char* language : {"ru", "en"}) {  // "ru" first: setting the current language loads nothing
        SCOPED_TRACE(language);
        Localization::getInstance()->setLanguage(language);
        // Takes away the previous language's screen, so that only the new one receives the tap. On
        // the first pass there is none yet.
        if (screen) screen->removeFromParent();
        play({text("the end")});
        tap(middle());
        engine::Label* complete = screen->getTapToCompleteLabel();
        ASSERT_NE(complete, nullptr);
        // The content size is measured before scaling, so the scale is multiplied in. The label
        // may take 60 percent of the screen's width, with half a point allowed for rounding.
        EXPECT_LE(complete->getContentSize().width * complete->getScaleX(),
                  director().getVisibleSize().width * 0.6f + 0.5f)
            << complete->getString();
        EXPECT_NE(complete->getString(), QuestScene::TAP_TO_COMPLETE_KEY) << "the shipped text is shown";
        // Fitting may shrink a long text but must not enlarge a short one.
        EXPECT_LE(complete->getScaleX(), 1.0f);
    }
    // The localization object is shared through getInstance(), so the language is put back for
    // whatever test runs next.
    Localization::getInstance()->setLanguage("en");
}

// The button in the corner stays legible in every language: its title as tall as a short word's
// at the layout's size (no smaller than the speech text) and inside the button's face.
TEST_F(QuestSceneTest, SkipTitleFitsItsButtonLegiblyInEveryLanguage) {
    testsupport::useBuiltDirectoryIndex();
    constexpr float LEGIBLE_HEIGHT = 24;  // points: the "Skip" of the layout is about 33 high
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        Localization::getInstance()->setLanguage(language);
        if (screen) screen->removeFromParent();
        play({text("hello")});
        MenuButton* skip = nullptr;
        // Searches the whole tree under the screen with a stack and stops at the first MenuButton,
        // so the button need not be a direct child.
        std::vector<engine::Node*> open{screen};
        while (!open.empty() && !skip) {
            engine::Node* node = open.back();
            open.pop_back();
            skip = dynamic_cast<MenuButton*>(node);
            for (engine::Node* child : node->getChildren()) open.push_back(child);
        }
        ASSERT_NE(skip, nullptr);
        ASSERT_NE(skip->getTitleLabel(), nullptr);
        auto* title = engine::Label::asLabel(skip->getTitleLabel());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), Localization::getInstance()->getString("Skip"));
        // World rectangles are used because they show the size on screen, after the scaling of the
        // title and of its parents.
        const engine::Size shown = testsupport::worldRect(title).size,
                           face = testsupport::worldRect(skip).size;
        EXPECT_GE(shown.height, LEGIBLE_HEIGHT) << title->getString() << " shrunk to " << shown.height;
        EXPECT_LE(shown.width, face.width) << title->getString();
        EXPECT_LE(shown.height, face.height) << title->getString();
    }
    Localization::getInstance()->setLanguage("en");
}

// A speaker's plate carries the name in the current language, written into the layout rather
// than painted into the portrait; it moves and hides with the speaker, changes with the picture
// while an animated change has the speaker out of sight, and is hidden for a nameless portrait.
TEST_F(QuestSceneTest, TheNamePlateNamesTheSpeakerInTheCurrentLanguage) {
    testsupport::useBuiltDirectoryIndex();
    struct Case {
        const char* language;
        const char* captain;
        const char* scout;
    };
    for (const Case& c : {Case{"ru", "Капитан", "Лазутчик"}, Case{"en", "Captain", "Scout"}}) {
        SCOPED_TRACE(c.language);
        Localization::getInstance()->setLanguage(c.language);
        if (screen) screen->removeFromParent();
        // The left portrait changes at once inside play(); the right one waits for the tap below,
        // so its animated change can be watched from the start.
        play({speaker("SetLeftSpeaker", "Captain", false), speaker("SetRightSpeaker", "Scout", true, -1)});
        ASSERT_NE(screen->getLeftSpeakerName(), nullptr);
        ASSERT_NE(screen->getRightSpeakerName(), nullptr);
        EXPECT_EQ(screen->getLeftSpeakerName()->getString(), c.captain);
        EXPECT_TRUE(screen->getLeftNamePlate()->isVisible());
        EXPECT_EQ(screen->getLeftNamePlate()->getParent(), screen->getLeftSpeaker());
        EXPECT_EQ(screen->getRightNamePlate()->getParent(), screen->getRightSpeaker());
        tap(middle());
        // The move takes 0.4 seconds in all. At 0.1 the old, still empty name must be there, and
        // at 0.1 + 0.4 = 0.5 the change is over and the new name shows.
        seconds(0.1f);
        EXPECT_EQ(screen->getRightSpeakerName()->getString(), "") << "still moving out";
        seconds(0.4f);
        EXPECT_EQ(screen->getRightSpeakerName()->getString(), c.scout);
        EXPECT_TRUE(screen->getRightNamePlate()->isVisible());
    }
    // This picture exists but has no speaker name in the texts, so the portrait appears without
    // its plate.
    screen->setLeftSpeakerSprite("LayoutImages/Quest/tap_indicator.png", false);
    EXPECT_TRUE(screen->getLeftSpeaker()->isVisible());
    EXPECT_FALSE(screen->getLeftNamePlate()->isVisible()) << "no name for that picture";
    Localization::getInstance()->setLanguage("en");
}

// Setup events use the same form as the others, but their five-second delays must not hold up the
// start. The index is 1 and not 3, because it counts the main branch only.
TEST_F(QuestSceneTest, SetupRunsAtOnceWithItsDelaysIgnored) {
    play({text("hello")}, {},
         {speaker("SetLeftSpeaker", "Elder", false, 5), speaker("SetRightSpeaker", "None", false, 5)});
    EXPECT_TRUE(screen->getLeftSpeaker()->isVisible());
    EXPECT_FALSE(screen->getRightSpeaker()->isVisible());
    EXPECT_EQ(screen->getEventIndex(), 1u);
}

// The screen is created without play() and never joins a scene, so the background has to be in
// place as soon as create() returns.
TEST_F(QuestSceneTest, ABattleFieldBackgroundGoesBelowEverythingAtTheOrigin) {
    RefPtr<QuestInfo> info(
        QuestInfo::create({{"Background", "Cave"}, {"IsBattleField", true}, {"Setup", VariantList{}}}));
    RefPtr<QuestScene> shown(QuestScene::create(info.get()));
    engine::Node* background = shown->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_LT(background->getLocalZOrder(), -1) << "below the speech panel";
    EXPECT_FLOAT_EQ(background->getPositionX(), 0);
    // Size times scale gives the width covered, which must reach across the whole visible screen,
    // with half a point allowed for rounding.
    EXPECT_GE(background->getContentSize().width * background->getScaleX(),
              director().getVisibleSize().width - 0.5f);
}

}  // namespace
