/*
 * Prepares a battle and starts it, as a new one or as a replay of the battle in the running scene.
 * The layout hands over the members and wires the buttons to toMap, inventory and play. Each of
 * these first asks canChoose; play then picks the mode, checks the hero's energy and only after
 * that sets choiceTaken_, so a tired hero leaves the dialog usable. Hero and potion are read from
 * their selectors when Play is pressed, not tracked before.
 */
#include "screens/PrepareDialog.h"

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "app/RewardNode.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/LevelMode.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "progression/EnergyBar.h"
#include "progression/EnergyHandler.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/BattleLoader.h"
#include "screens/HeroSelector.h"
#include "screens/InventoryScene.h"
#include "screens/ItemButton.h"
#include "screens/ItemButtonBuy.h"
#include "screens/NotEnergyDialog.h"
#include "screens/PotionSelectionNode.h"
#include "screens/SurvivalPrepareScene.h"

namespace ww {

namespace {

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

// Searches the running scene on each call, so the answer can change while the dialog exists; null
// without a battle.
GameScene* runningBattle() {
    return NodeExtension::findChildOfType<GameScene>(engine::Director::getInstance().getRunningScene());
}

}  // namespace

void PrepareDialog::registerLayoutClasses() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<PrepareDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<PotionSelectionNode>(PotionSelectionNode::LAYOUT_CLASS_NAME);
    library.registerClass<ItemButton>(ItemButton::LAYOUT_CLASS_NAME);
    library.registerClass<ItemButtonBuy>(ItemButtonBuy::LAYOUT_CLASS_NAME);
    // Registered at launch too; here so that a reader outside the launch finds them.
    library.registerClass<HeroSelector>(HeroSelector::LAYOUT_CLASS_NAME);
    library.registerClass<EnergyBar>(EnergyBar::LAYOUT_CLASS_NAME);
    library.registerClass<RewardNode>(RewardNode::LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
}

PrepareDialog* PrepareDialog::createFromLayout(Level* level) {
    // The reader can only build classes the library knows, so registration comes before the read.
    registerLayoutClasses();
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<PrepareDialog*>(reader.read(LAYOUT));
    if (!WW_CHECK(dialog, "\"%s\" gives no preparation dialog", LAYOUT)) return nullptr;
    dialog->setLevel(level);
    return dialog;
}

PrepareDialog* PrepareDialog::create() {
    return engine::makeAutoreleased<PrepareDialog>();
}

PrepareDialog::PrepareDialog() = default;
PrepareDialog::~PrepareDialog() = default;

bool PrepareDialog::init() {
    return Dialog::init();
}

void PrepareDialog::setLevel(Level* level) {
    level_ = level;
    setupChanceToFind();
}

// Runs both from setLevel and when the layout is loaded, so the tiles are right whichever comes
// last. With three tiles and the rewards item, other money, keys, the first two tiles show the
// item and the keys and the third is cleared. Rewards beyond the last tile are dropped.
void PrepareDialog::setupChanceToFind() {
    std::size_t next = 0;
    if (level_) {
        for (const engine::RefPtr<Reward>& reward : level_->getVictoryRewards()) {
            if (next == rewardNodes_.size()) break;
            const bool item = reward->getKind() == Reward::ITEM && reward->getItem();
            const bool keys = reward->getKind() == Reward::MONEY && reward->getMoney() &&
                              reward->getMoney()->getCurrencyName() == Profile::CURRENCY_KEYS;
            if (item || keys) rewardNodes_[next++]->setReward(reward.get());
        }
    }
    // The rest show nothing: a previous level's rewards must not stay.
    for (; next < rewardNodes_.size(); ++next) rewardNodes_[next]->setReward(nullptr);
}

void PrepareDialog::setCloseTitle(const std::string& title) {
    if (closeButton_) closeButton_->setTitle(title);
}

bool PrepareDialog::canChoose() const {
    if (choiceTaken_) return false;
    // Embedded in a screen the dialog is never shown by itself: it is open while it runs.
    return isShown() || (!isHiding() && isRunning());
}

void PrepareDialog::toMap() {
    if (!canChoose()) return;
    // Checked before the choice is taken, so a missing callback does not use it up.
    if (!WW_CHECK(closeCallback_, "the preparation dialog has no close callback")) return;
    choiceTaken_ = true;
    // The callback may drop the dialog or set another close callback; the reference and the copy
    // keep both alive until it returns.
    engine::RefPtr<PrepareDialog> keepAlive(this);
    Callback callback = closeCallback_;
    callback(this);
}

// Does not take the choice: the player comes back from the inventory to the same dialog.
void PrepareDialog::inventory() {
    if (!canChoose()) return;
    if (engine::Scene* screen = InventoryScene::createSceneFromLayout())
        engine::Director::getInstance().pushScene(screen);
}

void PrepareDialog::play() {
    if (!canChoose()) return;
    // The start callback and hiding may release the dialog while the battle is still being set up.
    engine::RefPtr<PrepareDialog> keepAlive(this);
    if (isReplayBattle())
        replayBattle();
    else
        startNewBattle();
}

std::string PrepareDialog::chosenHero() const {
    return heroSelector_ ? heroSelector_->getCurrentHero() : std::string(Profile::DEFAULT_HERO);
}

bool PrepareDialog::checkEnergy(const std::string& hero) {
    if (isSurvivalPrepare()) return true;
    const EnergyHandler* energy = Profile::getInstance()->getEnergyHandler();
    // An energy of exactly 1 is enough. A profile without an energy handler lets every hero fight.
    if (!energy || energy->getEnergy(hero) >= MIN_ENERGY) return true;
    if (NotEnergyDialog* dialog = NotEnergyDialog::createFromLayout()) {
        dialog->setDeclineButtonTitle(text(CANCEL_TEXT_KEY));
        dialog->setAcceptButtonTitle(text(REFILL_TEXT_KEY));
        dialog->show();
    }
    // Refused even after the refill dialog is shown: a refill does not start the battle, the
    // player presses Play again.
    return false;
}

bool PrepareDialog::isReplayBattle() const {
    return runningBattle() != nullptr;
}

// Either sign is enough, so the survival screen counts even before a level is set.
bool PrepareDialog::isSurvivalPrepare() const {
    if (level_ && level_->getLevelMode() == LevelMode::SURVIVAL) return true;
    return NodeExtension::findChildOfType<SurvivalPrepareScene>(
               engine::Director::getInstance().getRunningScene()) != nullptr;
}

void PrepareDialog::startNewBattle() {
    if (!WW_CHECK(level_, "the preparation dialog has no level to play")) return;
    const std::string hero = chosenHero();
    if (!checkEnergy(hero)) return;
    // Set before the callback, so that a second press or a call back into the dialog finds the
    // choice gone.
    choiceTaken_ = true;
    if (startPlayCallback_) startPlayCallback_(this);
    engine::RefPtr<InventoryItem> potion = potionSelector_ ? potionSelector_->getSelectedPotion() : nullptr;
    // The loader gets level, hero and potion before the dialog hides, so it no longer depends on
    // the selectors.
    engine::RefPtr<BattleLoader> loader = BattleLoader::create(level_.get(), hero, potion.get());
    if (!loader) return;
    loader->getLoadingScreen();
    // hideOnPlay_ matters only here; a replay hides the dialog regardless.
    if (hideOnPlay_) hide(false);
    loader->start();
}

void PrepareDialog::replayBattle() {
    const std::string hero = chosenHero();
    if (!checkEnergy(hero)) return;
    choiceTaken_ = true;
    if (startPlayCallback_) startPlayCallback_(this);
    hide(true);
    // Looked up again because the start callback and hiding have run since play() found the
    // battle.
    GameScene* battle = runningBattle();
    if (!WW_CHECK(battle, "a replay without a running battle")) return;
    if (InventoryItem* potion = potionSelector_ ? potionSelector_->getSelectedPotion() : nullptr) {
        // Keeps the potion alive while the inventory gives it up. Unlike a new battle, a replay
        // removes it right here.
        engine::RefPtr<InventoryItem> taken(potion);
        battle->setPotion(potion);
        Profile::getInstance()->getInventory()->removeItem(potion);
    }
    // Hero and potion are handed over before the restart, which is to begin with them.
    battle->setHero(hero);
    battle->restart();
}

void PrepareDialog::retitlePlay() {
    if (playButton_) playButton_->setTitle(text(isReplayBattle() ? REPLAY_TEXT_KEY : PLAY_TEXT_KEY));
}

void PrepareDialog::onEnter() {
    Dialog::onEnter();
    // Each entry into a scene opens a new choice, and the title is redone because a battle may
    // have come or gone meanwhile.
    choiceTaken_ = false;
    retitlePlay();
}

bool PrepareDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == TITLE_MEMBER || name == CHANCE_TITLE_MEMBER) {
        if (engine::Label* label = engine::Label::asLabel(node))
            label->setString(text(name == TITLE_MEMBER ? TITLE_TEXT_KEY : CHANCE_TEXT_KEY));
        return true;
    }
    if (name == HERO_SELECTOR_MEMBER) {
        heroSelector_ = dynamic_cast<HeroSelector*>(node);
        // The empty callback is enough, since chosenHero asks the selector when it is needed.
        if (WW_CHECK(heroSelector_, "\"%s\" is no hero selector", HERO_SELECTOR_MEMBER))
            heroSelector_->setCallback([](const std::string&) {});
        return true;
    }
    if (name == POTION_SELECTOR_MEMBER) {
        potionSelector_ = dynamic_cast<PotionSelectionNode*>(node);
        WW_CHECK(potionSelector_, "\"%s\" is no potion row", POTION_SELECTOR_MEMBER);
        return true;
    }
    // Several tiles may share this member name; they are filled in the order the layout names
    // them.
    if (name == CHANCE_ITEM_MEMBER) {
        auto* reward = dynamic_cast<RewardNode*>(node);
        if (WW_CHECK(reward, "\"%s\" is no reward tile", CHANCE_ITEM_MEMBER)) rewardNodes_.push_back(reward);
        return true;
    }
    // Buttons need both the type and the name. A node of another type under these names falls
    // through to the base dialog.
    auto* button = dynamic_cast<MenuButton*>(node);
    if (button && name == CLOSE_MEMBER) {
        closeButton_ = button;
        button->setTitle(text(CLOSE_TEXT_KEY));
        button->setCallback([this] { toMap(); });
        return true;
    }
    if (button && name == INVENTORY_MEMBER) {
        button->setTitle(text(INVENTORY_TEXT_KEY));
        button->setCallback([this] { inventory(); });
        return true;
    }
    if (button && name == PLAY_MEMBER) {
        playButton_ = button;
        button->setCallback([this] { play(); });
        retitlePlay();
        return true;
    }
    return Dialog::onAssignLayoutMember(name, node);
}

void PrepareDialog::onLayoutNodeLoaded(engine::Node* node) {
    Dialog::onLayoutNodeLoaded(node);
    // The reward tiles are collected during the load, so they are filled once the dialog itself is
    // reported, not some inner node.
    if (node == this) setupChanceToFind();
}

}  // namespace ww
