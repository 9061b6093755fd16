/*
 * Watches the health of the wall's parts and leads the player through a first repair. startBattle
 * registers with the parts, onHealthChanged picks a damaged one and showHealOverlay points at its
 * button. A tap there passes from overlay_ to dialogHint_ while the wall shows its repair dialog.
 * From that point either "FixBarrier" reaches finishTutorial or the wall's callback reaches
 * repairCancelled. The two nodes share one claim on the battle overlay, so the order in which they
 * are removed matters, and dropBattle clears everything tied to a battle.
 */
#include "battle/TutorialWallHeal.h"

#include "actions/Actions.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "media/Label.h"
#include "scene/Director.h"
#include "units/HealthComponent.h"

namespace ww {

TutorialWallHeal* TutorialWallHeal::create() {
    return engine::makeAutoreleased<TutorialWallHeal>();
}

TutorialWallHeal::TutorialWallHeal() : Tutorial(TUTORIAL_NAME) {}

TutorialWallHeal::~TutorialWallHeal() {
    dropBattle();
}

std::vector<std::string> TutorialWallHeal::getEventNames() {
    return {GameEvents::START_BATTLE.name(), GameEvents::FIX_BARRIER.name(), GameEvents::GAME_OVER.name()};
}

void TutorialWallHeal::handleEvent(const std::string& eventName, void*) {
    // Handled before dropBattle, because finishTutorial must still see which hints are up to
    // decide whether to resume.
    if (eventName == GameEvents::FIX_BARRIER.name()) {
        finishTutorial();
        return;
    }
    dropBattle();
    if (eventName == GameEvents::START_BATTLE.name()) startBattle();
}

void TutorialWallHeal::startBattle() {
    GameScene* battle = findBattleScene();
    Wall* wall = battle ? battle->getWall() : nullptr;
    if (!wall) return;
    wall_ = wall;
    wall->setRepairCancelledCallback([this] { repairCancelled(); });
    // Collected first: a listener is told the health at once, which may already start the tutorial.
    std::vector<engine::RefPtr<HealthComponent>> healths;
    for (const engine::RefPtr<WallPart>& part : wall->getWallParts())
        if (auto* health =
                dynamic_cast<HealthComponent*>(part->getComponent(HealthComponent::COMPONENT_NAME)))
            healths.emplace_back(health);
    healths_ = healths;
    // The walk uses the local copy since stopListening may clear healths_ in the middle of it. If
    // the second of four parts is already damaged enough, healths_ is empty afterwards and the
    // last two are not registered.
    for (const engine::RefPtr<HealthComponent>& health : healths)
        if (!healths_.empty()) health->addListener(this);
}

void TutorialWallHeal::stopListening() {
    for (const engine::RefPtr<HealthComponent>& health : healths_) health->removeListener(this);
    healths_.clear();
}

void TutorialWallHeal::onHealthChanged(HealthComponent* health, float, float newHealth) {
    const float maxHealth = health ? health->getMaxHealth() : 0;
    // A null health gives a maximum of 0 and ends here, before the division. Out of 100, a health
    // of 90 is a share of 0.9 and is passed over, while 89 gives 0.89 and starts the tutorial.
    if (maxHealth <= 0 || newHealth / maxHealth > START_SHARE || overlay_ || dialogHint_) return;
    if (isBattleOverlayShown()) return;
    auto* wallHealth = dynamic_cast<WallHealth*>(health);
    auto* part = dynamic_cast<WallPart*>(health->getOwner());
    engine::Node* button = wallHealth ? wallHealth->getHealButton() : nullptr;
    if (!part || !button) return;
    // This call comes from the health itself, and stopListening drops the references in healths_,
    // so one is kept until the overlay is up.
    engine::RefPtr<HealthComponent> keep(health);
    stopListening();
    showHealOverlay(part, button);
}

void TutorialWallHeal::showHealOverlay(WallPart* part, engine::Node* healButton) {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running || !healButton->getParent() || !claimBattleOverlay()) return;
    engine::LayoutReader reader;
    engine::Node* indicator = reader.read(TAP_INDICATOR_LAYOUT);
    // The claim is already taken at this point, so this way out has to release it.
    if (!WW_CHECK(indicator, "no \"%s\" for the wall tutorial", TAP_INDICATOR_LAYOUT)) {
        releaseBattleOverlay();
        return;
    }
    part_ = part;
    overlay_ = engine::Node::create();
    overlay_->setContentSize(running->getContentSize());
    const engine::Vec2 at = healButton->getParent()->convertToWorldSpace(healButton->getPosition());
    indicator->setPosition(at);
    overlay_->addChild(indicator);
    indicator_ = indicator;
    if (engine::Label* hint = NodeExtension::createDefaultWhiteLabel(
            Localization::getInstance()->getString(HINT_KEY), HINT_WIDTH)) {
        hint->setScale(LABEL_SCALE);
        // Anchored at the middle of its left edge, the text begins 90 units right of the indicator
        // and is centred on its height.
        hint->setAnchorPoint({0, 0.5f});
        hint->setPosition(at + engine::Vec2(HINT_OFFSET, 0));
        overlay_->addChild(hint);
    }
    running->addChild(overlay_.get(), OVERLAY_Z_ORDER);
    // The overlay's own delay: gone with it when the player is quicker.
    overlay_->runAction(engine::Sequence::create(engine::DelayTime::create(PAUSE_DELAY_SECONDS),
                                                 engine::CallFunc::create([this] {
                                                     pauseGame();
                                                     // Remembered apart from the nodes, so that
                                                     // finishTutorial resumes a paused battle even if
                                                     // neither hint is up.
                                                     pausedBattle_ = true;
                                                 })));
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        tappedAt(touch->getLocation());
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(),
                                                                                  overlay_.get());
}

void TutorialWallHeal::tappedAt(const engine::Vec2& location) {
    if (!indicator_ || !indicator_->getParent()) return;
    const engine::Vec2 local = indicator_->getParent()->convertToNodeSpace(location);
    // Only the indicator's box counts. The listener swallows the touch, so the heal button beneath
    // does not get it and the repair is requested from the wall directly.
    if (!indicator_->getBoundingBox().containsPoint(local)) return;
    // removeOverlay clears part_, so the part is held here for the call after it.
    engine::RefPtr<WallPart> part = part_;
    removeOverlay();
    if (wall_ && part) wall_->healWallPart(part.get());
    showDialogHint();
}

void TutorialWallHeal::showDialogHint() {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return;
    // removeOverlay has just released the claim, as no dialog hint existed yet, so it is taken
    // again. The hint gets no touch listener, which leaves touches to the dialog.
    claimBattleOverlay();
    dialogHint_ = engine::Node::create();
    const engine::Size size = running->getContentSize();
    dialogHint_->setContentSize(size);
    // Lets the fade in finishTutorial, which runs on this node, reach the label inside it.
    dialogHint_->setCascadeOpacityEnabled(true);
    if (engine::Label* hint = NodeExtension::createDefaultWhiteLabel(
            Localization::getInstance()->getString(DIALOG_HINT_KEY), DIALOG_HINT_WIDTH)) {
        hint->setScale(LABEL_SCALE);
        hint->setAnchorPoint({0, 1});
        // The anchor is the top left corner, so the text hangs down from 83 % of the height: at
        // 600 units it starts at 498.
        hint->setPosition({DIALOG_HINT_X, size.height * DIALOG_HINT_HEIGHT_SHARE});
        dialogHint_->addChild(hint);
    }
    running->addChild(dialogHint_.get(), OVERLAY_Z_ORDER);
}

void TutorialWallHeal::finishTutorial() {
    // A repair made with no hint up (the tutorial passed over) still counts as learnt.
    const bool shown = overlay_ || dialogHint_ || pausedBattle_;
    setFlag();
    removeOverlay();
    if (dialogHint_) {
        dialogHint_->runAction(engine::Sequence::create(engine::FadeTo::create(HINT_FADE_SECONDS, 0),
                                                        engine::RemoveSelf::create()));
        // Cleared while the node is still fading: dropBattle would otherwise remove it at once.
        // RemoveSelf takes it off the scene after the fade.
        dialogHint_ = nullptr;
    }
    releaseBattleOverlay();
    // With no hint shown the tutorial has paused nothing, and a pause made elsewhere is left
    // alone.
    if (shown) resumeGame();
    pausedBattle_ = false;
    dropBattle();
}

void TutorialWallHeal::repairCancelled() {
    // Without a hint the dialog was opened outside the tutorial, so there is nothing to undo or
    // resume.
    if (!dialogHint_) return;
    removeDialogHint();
    GameScene* battle = findBattleScene();
    if (battle && !battle->hasEnded()) resumeGame();
    pausedBattle_ = false;
}

void TutorialWallHeal::removeOverlay() {
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
    if (overlay_) overlay_->removeFromParent();
    overlay_ = nullptr;
    indicator_ = nullptr;
    part_ = nullptr;
    // While the dialog hint is up the claim belongs to it and is released with it.
    if (!dialogHint_) releaseBattleOverlay();
}

void TutorialWallHeal::removeDialogHint() {
    if (dialogHint_) dialogHint_->removeFromParent();
    dialogHint_ = nullptr;
    releaseBattleOverlay();
}

void TutorialWallHeal::dropBattle() {
    stopListening();
    removeOverlay();
    removeDialogHint();
    // The callback captures this, so it is taken off before the reference to the wall is dropped.
    if (wall_) wall_->setRepairCancelledCallback(nullptr);
    wall_ = nullptr;
    pausedBattle_ = false;
}

}  // namespace ww
