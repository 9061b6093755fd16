/*
 * Checks when the tutorials appear, what they pause or block while they are up, and what ends them
 * and stores their finished flag. A battle test registers its tutorials with add() and then calls
 * enter(), so that they are already listening when the battle begins. It then damages a wall part,
 * charges a spell or posts an event, lets time pass, and reads the overlay, the pause state and
 * the flag. The screen tests need no battle: they post the event for an opened screen and watch
 * the overlay in a plain scene. Flags live in the shared UserDefault, and the search paths and
 * directory index are global too, so the fixtures set them up and reset them around the tests.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "BattleWorldFixture.h"
#include "app/ChapterIntroListener.h"
#include "app/EventDispatcherHelper.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/GameListenersHolder.h"
#include "app/InfoDialogScreen.h"
#include "app/Localization.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "battle/RunesDialog.h"
#include "battle/ScreenTutorial.h"
#include "battle/TutorialControl.h"
#include "battle/TutorialEquip.h"
#include "battle/TutorialSkills.h"
#include "battle/TutorialSpellUsage.h"
#include "battle/TutorialWallHeal.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "combat/Spell.h"
#include "combat/SpellButton.h"
#include "layout/LayoutAnimationManager.h"
#include "media/Label.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "units/TeamComponent.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// A key that was never stored reads as false, so a deleted flag and an unfinished tutorial look
// the same.
bool flagSet(const char* name) {
    return engine::UserDefault::getInstance().getBoolForKey(name, false);
}

// The shipped texts, through the directory index the build generates.
void useShippedTexts(const std::vector<std::string>& paths) {
    // The generated directory goes behind the caller's paths. The directory index is reset only
    // after the new paths are set, so that it does not keep answering for the old ones.
    std::vector<std::string> withIndex = paths;
    withIndex.push_back(std::string(WW_BINARY_DIR) + "/generated-resources/");
    engine::FileUtils::getInstance().setSearchPaths(withIndex);
    FileUtilsExtension::getInstance().resetDirectoryIndex();
    Localization* texts = Localization::getInstance();
    const std::string language = texts->getLanguage();
    // The language is switched away and back, "en" to "ru" to "en" or "ru" to "en" to "ru", so
    // that each call is a real change and the texts are read through the new paths. The language
    // ends as it began.
    texts->setLanguage(language == "ru" ? "en" : "ru");
    texts->setLanguage(language);
}

// Two waves of fixture monsters on the cave, the first a second in.
Level* makeLevel() {
    // Each wave holds a single monster on the given line. The second wave matters to the control
    // tutorial's test, which needs one still to come to see that it is held back and later
    // released.
    auto wave = [](int line) {
        return VariantMap{{"ArrayEnemy", VariantList{VariantMap{{"Type", "TestMonster"}, {"Line", line}}}},
                          {"Delay", 1.0f}};
    };
    return Level::create(
        "T-1", VariantMap{{"BattleField", "Cave"},
                          {"Mode", "KILL_ALL"},
                          {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
                          {"Waves", VariantList{wave(1), wave(2)}}});
}

// A battle over the shipped content and the fixture monsters with only the tutorials under test
// registered (in a holder of the test's own).
class TutorialBattleTest : public battletest::BattleWorldFixture {
protected:
    // The clock must stay declared before the scope that uses it: members are built in this order
    // and destroyed in reverse, so the scope ends while the clock still exists.
    engine::ManualClock clock;
    engine::ScopedClock clockInUse{clock};

    void SetUp() override {
        SceneFixture::SetUp();
        // The paths have to be in place before setUpBattleWorld, whose content is looked up
        // through them. The fixture directory is listed ahead of the shipped resources.
        useShippedTexts({std::string(WW_SOURCE_DIR) + "/tests/fixtures/battle/",
                         std::string(WW_SOURCE_DIR) + "/GameResources/"});
        setUpBattleWorld({});
    }
    void TearDown() override {
        // The holder goes first, so the tutorials are released while the battle and its scene
        // still exist. The battle reference is dropped next, before the scene itself is torn down.
        holder.reset();
        battle = nullptr;
        SceneFixture::TearDown();
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        tearDownBattleWorld();
    }
    template <class T>
    T* add() {
        // The returned pointer is borrowed: the holder owns the tutorial, so the pointer is good
        // until TearDown resets the holder.
        T* tutorial = T::create();
        holder->registerListener(tutorial);
        return tutorial;
    }
    // Returns null when the battle cannot be created, so callers assert on the result before going
    // on. The one frame lets the pushed scene start running before the test touches it.
    GameScene* enter() {
        battle = GameScene::create(makeLevel());
        if (!battle) return nullptr;
        director().pushScene(battle->wrapToScene());
        frames(1);
        EnergyHandler* energy = Profile::getInstance()->getEnergyHandler();
        // Adding the whole maximum gives a full bar from any starting amount. Restoring is then
        // stopped, so that passing time does not change it.
        energy->increaseEnergy(battle->getHeroName(), energy->getMaxEnergyAmount());
        energy->stopRestoring();
        return battle.get();
    }
    std::size_t monsters() const { return TeamComponent::getMembersOfTeam(GameScene::ENEMIES_TEAM).size(); }
    // An index outside the wall throws from at(), and a component of another type gives null.
    WallHealth* wallPart(int index) const {
        WallPart* part = battle->getWall()->getWallParts().at(static_cast<std::size_t>(index)).get();
        return dynamic_cast<WallHealth*>(part->getComponent(WallHealth::COMPONENT_NAME));
    }
    // The share is taken of the part's own maximum: with a maximum of 1000, a share of 0.89 sets
    // the health to 890.
    void damageTo(int index, float share) {
        WallHealth* health = wallPart(index);
        health->setHealth(health->getMaxHealth() * share);
    }
    // A node's position is given in its parent's space, so the parent does the conversion and the
    // node must be attached to one.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Held by pointer so that TearDown can end it ahead of the scene; a plain member would live
    // until the fixture is destroyed.
    std::unique_ptr<GameListenersHolder> holder = std::make_unique<GameListenersHolder>();
    engine::RefPtr<GameScene> battle;
};

TEST(TutorialListenersTest, TheDefaultsComeInOrderAndAFinishedOneListensToNothing) {
    // Stored flags would make a tutorial count as finished, so all five are cleared before
    // anything is counted.
    engine::UserDefault::getInstance().reload();
    for (const char* flag :
         {TutorialControl::TUTORIAL_NAME, TutorialSpellUsage::TUTORIAL_NAME, TutorialWallHeal::TUTORIAL_NAME,
          TutorialEquip::TUTORIAL_NAME, TutorialSkills::TUTORIAL_NAME})
        engine::UserDefault::getInstance().deleteValueForKey(flag);
    auto startBattleListeners = [] {
        return EventDispatcherHelper::getInstance().getListenerCount(GameEvents::START_BATTLE.name());
    };
    // Others may already listen for the battle start, so the checks below are relative to this
    // count.
    const std::size_t before = startBattleListeners();
    {
        // The inner scope destroys this holder before the second one is made; otherwise its
        // listeners would still be in the later count.
        GameListenersHolder holder;
        holder.setupDefaultListeners();
        const auto& listeners = holder.getListeners();
        // The chapter intro first, then the tutorials.
        ASSERT_EQ(listeners.size(), 6u);
        EXPECT_NE(dynamic_cast<ChapterIntroListener*>(listeners[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<TutorialWallHeal*>(listeners[1].get()), nullptr);
        EXPECT_NE(dynamic_cast<TutorialSpellUsage*>(listeners[2].get()), nullptr);
        EXPECT_NE(dynamic_cast<TutorialControl*>(listeners[3].get()), nullptr);
        EXPECT_NE(dynamic_cast<TutorialSkills*>(listeners[4].get()), nullptr);
        EXPECT_NE(dynamic_cast<TutorialEquip*>(listeners[5].get()), nullptr);
        // Three of the six listeners wait for the battle start. With the control tutorial
        // finished, the second holder adds only two.
        EXPECT_EQ(startBattleListeners(), before + 3);
    }
    engine::UserDefault::getInstance().setBoolForKey(TutorialControl::TUTORIAL_NAME, true);
    {
        GameListenersHolder holder;
        holder.setupDefaultListeners();
        EXPECT_EQ(holder.getListeners().size(), 6u) << "registered again after a relaunch";
        EXPECT_EQ(startBattleListeners(), before + 2) << "but the finished one hears nothing";
    }
    // The flag is removed again because later tests share the same storage.
    engine::UserDefault::getInstance().deleteValueForKey(TutorialControl::TUTORIAL_NAME);
}

TEST_F(TutorialBattleTest, ControlPausesTheWavesForFiveTimelinesAndTheSixthTapEnds) {
    TutorialControl* control = add<TutorialControl>();
    ASSERT_NE(enter(), nullptr);
    // The overlay is still absent at 0.45 s and present at 0.55 s, which brackets a start delay of
    // about half a second.
    seconds(0.45f);
    EXPECT_EQ(control->getOverlay(), nullptr);
    seconds(0.1f);
    ASSERT_NE(control->getOverlay(), nullptr);
    EXPECT_TRUE(battle->isPaused());
    auto* animations = engine::LayoutAnimationManager::getFor(control->getOverlay());
    ASSERT_NE(animations, nullptr);
    EXPECT_EQ(animations->getRunningTimelineName(), "Health");
    // Taken while the battle is paused, as the baseline that must not move during the taps.
    const std::size_t spawned = monsters();
    const int wave = battle->getLevelManager()->getCurrentWaveIndex();
    for (int tap = 1; tap <= 5; ++tap) {
        seconds(1);
        EXPECT_EQ(monsters(), spawned) << "the next wave waits while the tutorial is up";
        EXPECT_EQ(battle->getLevelManager()->getCurrentWaveIndex(), wave);
        // The loop counter hides the fixture's tap(), hence the explicit this. Each round also
        // waits a full second, as long as a wave's delay, so an unpaused battle would have moved
        // on.
        this->tap({512, 384});
        EXPECT_NE(control->getOverlay(), nullptr) << tap;
    }
    EXPECT_NE(control->getOverlay(), nullptr) << "five taps show the five timelines";
    tap({512, 384});
    EXPECT_EQ(control->getOverlay(), nullptr);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_TRUE(flagSet(TutorialControl::TUTORIAL_NAME));
    // With the battle resumed, this is longer than the one second delay of a wave, so the index
    // must have advanced.
    seconds(1.5f);
    EXPECT_GT(battle->getLevelManager()->getCurrentWaveIndex(), wave);
}

TEST_F(TutorialBattleTest, LeavingTheBattleBeforeTheControlTutorialStartsShowsNothing) {
    TutorialControl* control = add<TutorialControl>();
    ASSERT_NE(enter(), nullptr);
    // At 0.3 s the start is still pending. The second after the pop runs well past the time it was
    // due, so a start that survived the scene would show up here.
    seconds(0.3f);
    director().popScene();
    seconds(1);
    EXPECT_EQ(control->getOverlay(), nullptr);
    EXPECT_FALSE(flagSet(TutorialControl::TUTORIAL_NAME));
}

// The name becomes the test's suffix, the share is the health left on the part, and starts tells
// whether the overlay is expected.
struct WallCase {
    const char* name;
    float share;
    bool starts;
};

class TutorialWallShareTest : public TutorialBattleTest, public testing::WithParamInterface<WallCase> {};

TEST_P(TutorialWallShareTest, StartsOnlyBelowNinetyPercent) {
    TutorialWallHeal* wall = add<TutorialWallHeal>();
    ASSERT_NE(enter(), nullptr);
    // One subscription for each wall part; without them the damage below would go unheard and the
    // case at exactly 0.9 would pass for the wrong reason.
    EXPECT_EQ(wall->getHeardPartsCount(), 3u);
    damageTo(1, GetParam().share);
    EXPECT_EQ(wall->getOverlay() != nullptr, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Shares, TutorialWallShareTest,
                         testing::Values(WallCase{"NinetyPercentNothing", 0.9f, false},
                                         WallCase{"EightyNinePercentStarts", 0.89f, true}),
                         [](const testing::TestParamInfo<WallCase>& info) {
                             // The suffix must be unique and a valid identifier part, so the names
                             // contain no spaces or percent signs.
                             return std::string(info.param.name);
                         });

TEST_F(TutorialBattleTest, WallHintPausesLaterTakesOnlyTheIndicatorAndTheRepairFinishes) {
    TutorialWallHeal* wall = add<TutorialWallHeal>();
    ASSERT_NE(enter(), nullptr);
    // The overlay comes at once, but the pause follows only after a short delay, which is over by
    // 0.6 s.
    damageTo(0, 0.5f);
    ASSERT_NE(wall->getOverlay(), nullptr);
    EXPECT_FALSE(battle->isPaused());
    seconds(0.6f);
    EXPECT_TRUE(battle->isPaused());
    // Read before the taps, because the indicator goes away with the overlay once it is hit.
    const engine::Vec2 indicator = worldCentre(wall->getIndicator());
    tap(indicator + engine::Vec2(200, 0));
    EXPECT_NE(wall->getOverlay(), nullptr) << "a tap beside the indicator does nothing";
    tap(indicator);
    EXPECT_EQ(wall->getOverlay(), nullptr);
    ASSERT_NE(wall->getDialogHint(), nullptr);
    RunesDialog* dialog = battle->getWall()->getHealDialog();
    ASSERT_NE(dialog->getParent(), nullptr) << "the repair dialog is open";
    // The extra reference keeps the hint alive after it leaves the scene, so its parent can still
    // be read at the end.
    engine::RefPtr<engine::Node> hint(wall->getDialogHint());
    // Posting the event stands in for a finished repair. The flag and the resume follow
    // immediately; only the hint takes time to fade.
    postEvent(GameEvents::FIX_BARRIER);
    EXPECT_TRUE(flagSet(TutorialWallHeal::TUTORIAL_NAME));
    EXPECT_FALSE(battle->isPaused());
    seconds(0.5f);
    EXPECT_EQ(hint->getParent(), nullptr) << "faded and gone";
}

TEST_F(TutorialBattleTest, BackOnTheRepairDialogDropsTheHintAndResumesUnfinished) {
    TutorialWallHeal* wall = add<TutorialWallHeal>();
    ASSERT_NE(enter(), nullptr);
    damageTo(2, 0.5f);
    seconds(0.6f);
    tap(worldCentre(wall->getIndicator()));
    ASSERT_NE(wall->getDialogHint(), nullptr);
    // Gives the dialog time to finish opening before the back key is pressed. Closing it this way
    // resumes the battle but leaves the flag unset.
    seconds(0.5f);
    pressBack();
    seconds(1);
    EXPECT_EQ(battle->getWall()->getHealDialog()->getParent(), nullptr);
    EXPECT_EQ(wall->getDialogHint(), nullptr);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_FALSE(flagSet(TutorialWallHeal::TUTORIAL_NAME));
}

TEST_F(TutorialBattleTest, TheFirstReadySpellGetsItsPagesAndATapOnItsButton) {
    TutorialSpellUsage* spells = add<TutorialSpellUsage>();
    ASSERT_NE(enter(), nullptr);
    const std::vector<SpellButton*>& buttons = battle->getSpellControls();
    ASSERT_EQ(spells->getHeardSpellsCount(), buttons.size());
    // The second button is charged, not the first, so the tutorial has to follow the spell that
    // became ready. The overlay is there without any time passing.
    buttons[1]->getSpell()->charge(1000);
    ASSERT_NE(spells->getOverlay(), nullptr);
    EXPECT_TRUE(battle->isPaused());
    EXPECT_EQ(spells->getHeardSpellsCount(), 0u) << "only the first ready spell";
    const std::string first = spells->getLabel()->getString();
    tap({300, 300});
    // The first two taps turn pages and the third switches to trying the spell. From then on, taps
    // away from the button are ignored.
    EXPECT_NE(spells->getLabel()->getString(), first);
    tap({300, 300});
    EXPECT_FALSE(spells->isTryingIt()) << "three pages";
    tap({300, 300});
    EXPECT_TRUE(spells->isTryingIt());
    tap({300, 300});
    EXPECT_NE(spells->getOverlay(), nullptr) << "only the button ends it";
    tap(worldCentre(buttons[1]));
    EXPECT_EQ(spells->getOverlay(), nullptr);
    EXPECT_TRUE(flagSet(TutorialSpellUsage::TUTORIAL_NAME));
    EXPECT_FALSE(battle->isPaused());
    // The closing tap also reaches the button itself and selects the spell.
    EXPECT_TRUE(buttons[1]->isSelected());
}

TEST_F(TutorialBattleTest, ARestartHandsTheTutorialsTheNewBattlesSpellsAndWall) {
    // Under the address sanitizer: the old battle's spells and parts are gone after the restart.
    TutorialSpellUsage* spells = add<TutorialSpellUsage>();
    TutorialWallHeal* wall = add<TutorialWallHeal>();
    ASSERT_NE(enter(), nullptr);
    battle->restart();
    // Drains what only the pool still holds, so a tutorial clinging to the old battle would touch
    // freed objects in the frames that follow.
    engine::AutoreleasePool::getInstance().drain();
    frames(2);
    EXPECT_EQ(spells->getHeardSpellsCount(), battle->getSpellControls().size());
    EXPECT_EQ(wall->getHeardPartsCount(), 3u);
    // The controls are fetched again after the restart, since pointers taken earlier would belong
    // to the old battle.
    battle->getSpellControls()[0]->getSpell()->charge(1000);
    EXPECT_NE(spells->getOverlay(), nullptr);
}

TEST_F(TutorialBattleTest, OneBattleTutorialAtATime) {
    TutorialWallHeal* wall = add<TutorialWallHeal>();
    TutorialSpellUsage* spells = add<TutorialSpellUsage>();
    ASSERT_NE(enter(), nullptr);
    damageTo(0, 0.5f);
    ASSERT_NE(wall->getOverlay(), nullptr);
    seconds(0.3f);
    battle->getSpellControls()[0]->getSpell()->charge(1000);
    EXPECT_EQ(spells->getOverlay(), nullptr) << "no second overlay over the wall's";
    // Showing its overlay would have dropped the spell subscriptions to zero, so a count above
    // zero means the tutorial has not used up its chance.
    EXPECT_GT(spells->getHeardSpellsCount(), 0u) << "still waiting for its turn";
}

// A screen that explains itself, standing in for the inventory.
class ExplainingScreen : public engine::Node, public InfoDialogScreen {
public:
    // Counts the calls, so a test can tell one opening from none or several.
    void showInfoDialog() override { ++shown; }
    int shown = 0;
};

class ScreenTutorialTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        useShippedTexts({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    }
    void TearDown() override {
        SceneFixture::TearDown();
        FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    // Only announces the screen by name; nothing is really opened.
    void open(const std::string& screen) { postEvent(GameEvents::OPEN_SCREEN, screen); }
    GameListenersHolder holder;
};

TEST_F(ScreenTutorialTest, EquipClosesOnlyAfterOneAndAHalfSecondsThenOpensTheInfoDialog) {
    auto* inventory = engine::makeAutoreleased<ExplainingScreen>();
    // The tutorial is not handed this node, so it has to be in the running scene to be found
    // there.
    scene->addChild(inventory);
    TutorialEquip* equip = TutorialEquip::create();
    holder.registerListener(equip);
    open("GameShop");
    seconds(0.2f);
    EXPECT_EQ(equip->getOverlay(), nullptr) << "another screen";
    open("Inventory");
    seconds(0.1f);
    ASSERT_NE(equip->getOverlay(), nullptr);
    // Time since the screen opened is 0.1 + 0.9 = 1.0 s here and 1.6 s at the second tap, on
    // either side of the 1.5 s limit.
    seconds(0.9f);
    tap({512, 384});
    EXPECT_NE(equip->getOverlay(), nullptr) << "at 1.0 s the tap is ignored";
    seconds(0.6f);
    tap({512, 384});
    EXPECT_EQ(equip->getOverlay(), nullptr);
    EXPECT_TRUE(flagSet(TutorialEquip::TUTORIAL_NAME));
    EXPECT_EQ(inventory->shown, 1);
}

TEST_F(ScreenTutorialTest, TheOverlayLabelsShowTheirTexts) {
    TutorialSkills* skills = TutorialSkills::create();
    holder.registerListener(skills);
    open("Skills");
    seconds(0.1f);
    ASSERT_NE(skills->getOverlay(), nullptr);
    // Nodes still to visit, used as a stack to walk the whole overlay. From here on the name hides
    // the open() helper.
    std::vector<engine::Node*> open{skills->getOverlay()};
    int labels = 0;
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (engine::Label* label = engine::Label::asLabel(node)) {
            ++labels;
            // A label that still contains the key prefix was never given its text.
            EXPECT_EQ(label->getString().find("Tutorial/"), std::string::npos) << label->getString();
        }
        for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    // Without this, an overlay with no labels would pass the loop unchecked.
    EXPECT_GT(labels, 0);
}

TEST_F(ScreenTutorialTest, AScreenLeftWithinTheDelayOrALayoutThatWillNotReadShowsNothing) {
    TutorialSkills* skills = TutorialSkills::create();
    holder.registerListener(skills);
    // An extra scene, so that there is something to pop. No time passes between the announcement
    // and the pop, so the tutorial is still within its delay.
    director().pushScene(engine::Scene::create());
    frames(1);
    open("Skills");
    director().popScene();
    seconds(0.5f);
    EXPECT_EQ(skills->getOverlay(), nullptr);

    // The last argument names a layout that does not exist. Starting the tutorial directly skips
    // the event and the delay, and the failure has to name the layout in the log.
    engine::RefPtr<ScreenTutorial> broken(
        engine::makeAutoreleased<ScreenTutorial>("TutorialBroken", "Skills", "NoSuchOverlay"));
    engine::ScopedLogCapture capture;
    broken->startTutorial();
    EXPECT_EQ(broken->getOverlay(), nullptr);
    EXPECT_TRUE(capture.contains("NoSuchOverlay"));
}

}  // namespace
