#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BattleRoadTestSupport.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/PreloadQueue.h"
#include "app/PreloadingScene.h"
#include "app/RewardNode.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/EnergyHandler.h"
#include "screens/BattleLoader.h"
#include "screens/HeroSelector.h"
#include "screens/ItemButtonBuy.h"
#include "screens/NotEnergyDialog.h"
#include "screens/PotionSelectionNode.h"
#include "support/TestNames.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

constexpr const char* POTION = "Potions/Health/small";

// A child that tells when its parent let it go.
class DeathWatch : public engine::Node {
public:
    explicit DeathWatch(bool& freed) : freed_(freed) {}
    ~DeathWatch() override { freed_ = true; }

private:
    bool& freed_;
};

class PrepareDialogTest : public preparetest::BattleRoadFixture {
protected:
    NotEnergyDialog* refillDialog() const {
        return NodeExtension::findChildOfType<NotEnergyDialog>(director().getRunningScene());
    }
    PreloadingScene* loadingScreen() const {
        return NodeExtension::findChildOfType<PreloadingScene>(director().getRunningScene());
    }
    void setEnergy(const std::string& hero, float energy) {
        EnergyHandler& handler = *profile().getEnergyHandler();
        handler.decreaseEnergy(hero, handler.getEnergy(hero) - energy);
    }
    void selectPotion(PrepareDialog* dialog, const std::string& path) {
        PotionSelectionNode* potions = dialog->getPotionSelector();
        ASSERT_TRUE(potions);
        potions->setPotionSelected(potions->getPotionButton(path), true);
    }
    // A battle of 1-1 started from the dialog, running.
    GameScene* battleFromDialog() {
        PrepareDialog* dialog = showDialog("1-1");
        if (!dialog) return nullptr;
        dialog->play();
        return waitForBattle();
    }
    static std::vector<std::string> chances(const PrepareDialog& dialog) {
        std::vector<std::string> shown;
        for (RewardNode* node : dialog.getRewardNodes()) shown.push_back(node->getChanceLabel()->getString());
        return shown;
    }
};

struct EnergyCase {
    const char* name;
    bool survival;
    float energy;
    bool loads;
};

class PrepareDialogEnergyTest : public PrepareDialogTest, public ::testing::WithParamInterface<EnergyCase> {};

// Below one point a campaign battle offers the refill and does nothing else; survival costs none.
TEST_P(PrepareDialogEnergyTest, PlayLoadsOnlyWithEnoughEnergy) {
    const EnergyCase& c = GetParam();
    setEnergy("Witcher", c.energy);
    engine::RefPtr<Level> level = Level::create("1-1");
    if (c.survival) {
        VariantMap definition = level->getDefinition();
        definition["Mode"] = "SURVIVAL";
        level = Level::create("Survival", definition);
    }
    PrepareDialog* dialog = PrepareDialog::createFromLayout(level.get());
    ASSERT_TRUE(dialog);
    int startPlays = 0;
    dialog->setStartPlayCallback([&](PrepareDialog*) { ++startPlays; });
    dialog->show();
    dialog->play();
    EXPECT_EQ(dialog->isSurvivalPrepare(), c.survival);
    EXPECT_EQ(startPlays, c.loads ? 1 : 0);
    EXPECT_EQ(refillDialog() != nullptr, !c.loads);
    EXPECT_EQ(director().getSceneStackSize(), c.loads ? 2u : 1u);
    EXPECT_EQ(dialog->getParent() == nullptr, c.loads);  // hidden on play
    EXPECT_FLOAT_EQ(profile().getEnergyHandler()->getEnergy("Witcher"), c.energy);
}

INSTANTIATE_TEST_SUITE_P(Energy, PrepareDialogEnergyTest,
                         ::testing::Values(EnergyCase{"campaign 0.9", false, 0.9f, false},
                                           EnergyCase{"campaign 1.0", false, 1.0f, true},
                                           EnergyCase{"survival 0", true, 0.0f, true}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.name); });

// The reward tiles take item and "Keys" rewards in order; a second level clears what it does not fill.
TEST_F(PrepareDialogTest, RewardTilesShowItemsAndKeysOnlyAndAreClearedByTheNextLevel) {
    auto money = [](const char* currency, float chance) {
        return VariantMap{{"Currency", currency}, {"Amount", 5}, {"Chance", chance}};
    };
    auto item = [](const char* path, float chance) { return VariantMap{{"Item", path}, {"Chance", chance}}; };
    engine::RefPtr<Level> first = Level::create(
        "Rewards", VariantMap{{"BattleField", "Cave"},
                              {"Rewards", VariantList{money("Coins", 1), item(POTION, 10), money("Gems", 2),
                                                      money("Keys", 20), item("Potions/Damage/small", 30),
                                                      item("Potions/AttackSpeed/small", 40)}}});
    PrepareDialog* dialog = PrepareDialog::createFromLayout(first.get());
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->getRewardNodes().size(), 3u);
    EXPECT_EQ(chances(*dialog), (std::vector<std::string>{"10%", "20%", "30%"}));

    engine::RefPtr<Level> second =
        Level::create("OneReward", VariantMap{{"BattleField", "Cave"},
                                              {"Mode", "SURVIVAL"},
                                              {"Rewards", VariantList{item(POTION, 50)}}});
    dialog->setLevel(second.get());
    EXPECT_EQ(chances(*dialog), (std::vector<std::string>{"50%", "", ""}));
    EXPECT_FALSE(dialog->getRewardNodes()[1]->getIcon()->isVisible());
}

// The potion stays in the inventory while loading and leaves it once the battle scene exists.
TEST_F(PrepareDialogTest, PotionLeavesTheInventoryWhenTheBattleExists) {
    give(POTION, 3);
    PrepareDialog* dialog = showDialog("1-1");
    ASSERT_TRUE(dialog);
    selectPotion(dialog, POTION);
    EXPECT_EQ(owned(POTION), 3);  // selecting takes nothing
    dialog->play();
    frames(3);
    ASSERT_TRUE(loadingScreen());
    EXPECT_EQ(owned(POTION), 3);
    ASSERT_TRUE(waitForBattle());
    EXPECT_EQ(owned(POTION), 2);
}

// The dialog may be freed before loading ends: the road keeps its own level, hero and potion.
TEST_F(PrepareDialogTest, DialogFreedBeforeLoadingEndsLeavesTheRoadWhole) {
    give(POTION, 1);
    {
        PrepareDialog* dialog = showDialog("1-1");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->getHeroSelector()->selectHero("Gnome"));
        selectPotion(dialog, POTION);
        bool freed = false;
        dialog->addChild(engine::makeAutoreleased<DeathWatch>(freed));
        dialog->play();
        EXPECT_EQ(dialog->getParent(), nullptr);
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_TRUE(freed);
    }
    GameScene* battle = waitForBattle();
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->getHeroName(), "Gnome");
    EXPECT_EQ(owned(POTION), 0);
}

// After "Map" the dialog is closing: Play starts nothing.
TEST_F(PrepareDialogTest, PlayAfterMapStartsNothing) {
    PrepareDialog* dialog = showDialog("1-1");
    ASSERT_TRUE(dialog);
    int closes = 0;
    dialog->setCloseCallback([&](PrepareDialog* shown) {
        ++closes;
        shown->hide(true);
    });
    dialog->toMap();
    dialog->play();
    dialog->toMap();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(PrepareDialogTest, MissingCloseCallbackIsReported) {
    PrepareDialog* dialog = PrepareDialog::createFromLayout(Level::create("1-1"));
    ASSERT_TRUE(dialog);
    dialog->show();
    engine::ScopedLogCapture capture;
    dialog->toMap();
    EXPECT_TRUE(capture.contains("no close callback"));
}

// The start option and the dialog load the very same files for a level.
TEST_F(PrepareDialogTest, StartOptionAndDialogQueueTheSameFiles) {
    ASSERT_TRUE(GameApplication::startBattle("1-1", "Witcher"));
    PreloadingScene* fromOption = loadingScreen();
    ASSERT_TRUE(fromOption);
    const std::set<std::string> optionImages = fromOption->getQueue().getImages();
    // The loading character's atlas loads apart from the queue; which monster it is, is drawn.
    auto framesWithCharacter = [](const PreloadingScene& screen) {
        std::set<std::string> files = screen.getQueue().getFrameFiles();
        if (!screen.getLoadingCharacterName().empty())
            files.insert(PreloadQueue::resolve("SpineImages/" + screen.getLoadingCharacterName() + ".atlas"));
        return files;
    };
    const std::set<std::string> optionFrames = framesWithCharacter(*fromOption);
    ASSERT_TRUE(waitForBattle());
    director().popScene();
    frames(2);
    ASSERT_EQ(director().getRunningScene(), scene);

    PrepareDialog* dialog = showDialog("1-1");
    ASSERT_TRUE(dialog);
    dialog->play();
    PreloadingScene* fromDialog = loadingScreen();
    ASSERT_TRUE(fromDialog);
    EXPECT_EQ(fromDialog->getQueue().getImages(), optionImages);
    EXPECT_EQ(framesWithCharacter(*fromDialog), optionFrames);
    EXPECT_TRUE(optionImages.count(PreloadQueue::resolve(BattleLoader::COMMON_FILES[0])));
    ASSERT_TRUE(waitForBattle());
}

// Over a running battle the dialog replays it: titled "Replay", one restart and one potion however
// often Play comes.
TEST_F(PrepareDialogTest, ReplayRestartsOnceAndTakesOnePotion) {
    GameScene* battle = battleFromDialog();
    ASSERT_TRUE(battle);
    give(POTION, 2);
    battle->replay();
    // Held: the dialog leaves the scene once hidden, and a late Play must still be harmless.
    engine::RefPtr<PrepareDialog> dialog =
        NodeExtension::findChildOfType<PrepareDialog>(director().getRunningScene());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isReplayBattle());
    EXPECT_TRUE(battle->isPaused());
    EXPECT_EQ(dialog->getPlayButton()->getTitle(), Localization::getInstance()->getString("Replay"));
    selectPotion(dialog.get(), POTION);
    dialog->play();
    dialog->play();
    frames(60);
    dialog->play();
    EXPECT_EQ(battle->getRestartCount(), 1);
    EXPECT_EQ(owned(POTION), 1);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_EQ(runningBattle(), battle);
}

// Replay below one point of energy offers the refill and leaves the battle paused as it is.
TEST_F(PrepareDialogTest, ReplayWithoutEnergyOffersTheRefillOnly) {
    GameScene* battle = battleFromDialog();
    ASSERT_TRUE(battle);
    setEnergy("Witcher", 0);
    battle->replay();
    auto* dialog = NodeExtension::findChildOfType<PrepareDialog>(director().getRunningScene());
    ASSERT_TRUE(dialog);
    dialog->play();
    EXPECT_TRUE(refillDialog());
    EXPECT_EQ(battle->getRestartCount(), 0);
    EXPECT_TRUE(battle->isPaused());
    EXPECT_TRUE(dialog->isShown());
}

// "Map" from the replay dialog leaves the battle after the button's callback has returned (the
// battle scene owns the dialog).
TEST_F(PrepareDialogTest, MapFromReplayPopsTheBattleAfterTheCallback) {
    GameScene* battle = battleFromDialog();
    ASSERT_TRUE(battle);
    battle->replay();
    auto* dialog = NodeExtension::findChildOfType<PrepareDialog>(director().getRunningScene());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->getCloseButton());
    dialog->getCloseButton()->getCallback()();
    EXPECT_EQ(runningBattle(), battle);  // still there inside the press
    frames(3);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(director().getRunningScene(), scene);
}

}  // namespace
