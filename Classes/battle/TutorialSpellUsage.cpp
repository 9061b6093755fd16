/*
 * Waits for a spell to charge and then teaches the player to use it. handleEvent registers with
 * the battle's spells, and didChangeRechargeProgress picks one and calls showOverlay, which pauses
 * the game. One touch listener at a time drives the overlay: first nextPage turns the pages, then
 * showTryIt swaps in a listener that tests where the tap ends. finishTutorial sets the flag and
 * resumes, whereas "GameOver" only clears up.
 */
#include "battle/TutorialSpellUsage.h"

#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "battle/GameScene.h"
#include "combat/Spell.h"
#include "combat/SpellButton.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "media/Label.h"
#include "scene/Director.h"

namespace ww {

TutorialSpellUsage* TutorialSpellUsage::create() {
    return engine::makeAutoreleased<TutorialSpellUsage>();
}

TutorialSpellUsage::TutorialSpellUsage() : Tutorial(TUTORIAL_NAME) {}

TutorialSpellUsage::~TutorialSpellUsage() {
    stopListening();
    removeOverlay();
}

std::vector<std::string> TutorialSpellUsage::getEventNames() {
    return {GameEvents::START_BATTLE.name(), GameEvents::GAME_OVER.name()};
}

void TutorialSpellUsage::handleEvent(const std::string& eventName, void*) {
    // Runs for both events, so spells of an earlier battle are let go before new ones are
    // collected.
    stopListening();
    if (eventName == GameEvents::GAME_OVER.name()) {
        removeOverlay();
        return;
    }
    GameScene* battle = findBattleScene();
    if (!battle) return;
    for (SpellButton* button : battle->getSpellControls()) {
        Spell* spell = button ? button->getSpell() : nullptr;
        if (!spell) continue;
        // The list holds a reference to each spell it registers with, so stopListening can still
        // reach them all to unregister.
        spells_.emplace_back(spell);
        spell->addChargeListener(this);
    }
}

void TutorialSpellUsage::stopListening() {
    for (const engine::RefPtr<Spell>& spell : spells_) spell->removeChargeListener(this);
    spells_.clear();
}

void TutorialSpellUsage::didChangeRechargeProgress(Spell* spell, float progress) {
    if (progress < 1 || !spell || !spell->isReady() || overlay_) return;
    if (isBattleOverlayShown()) return;  // another tutorial is up: the next ready spell will do
    // stopListening empties spells_ and drops its references, so this one keeps the spell alive
    // until showOverlay has found its button.
    engine::RefPtr<Spell> ready(spell);
    stopListening();
    showOverlay(ready.get());
}

void TutorialSpellUsage::showOverlay(Spell* spell) {
    GameScene* battle = findBattleScene();
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!battle || !running || !claimBattleOverlay()) return;
    SpellButton* found = nullptr;
    for (SpellButton* button : battle->getSpellControls())
        if (button && button->getSpell() == spell) found = button;
    if (!found) {
        releaseBattleOverlay();
        return;
    }
    pauseGame();
    button_ = found;
    overlay_ = engine::Node::create();
    overlay_->setContentSize(running->getContentSize());
    label_ = NodeExtension::createDefaultWhiteLabel(
        Localization::getInstance()->getString(std::string(PAGE_KEY_PREFIX) + "1"), LABEL_WIDTH);
    if (label_) {
        label_->setScale(LABEL_SCALE);
        label_->setAnchorPoint({1, 0});
        // The button's position is in its parent's space, the overlay's children use the scene's.
        // With the anchor at the label's bottom right, a button at (700, 60) puts that corner at
        // (700, 160) and the text extends left and up.
        const engine::Vec2 at = found->getParent()->convertToWorldSpace(found->getPosition());
        label_->setPosition(at + engine::Vec2(0, LABEL_RAISE));
        overlay_->addChild(label_);
    }
    running->addChild(overlay_.get(), OVERLAY_Z_ORDER);
    // Page 1 is already on the label, so the next tap asks for 2.
    page_ = 2;
    tryingIt_ = false;
    listenToOverlay(false);
}

void TutorialSpellUsage::listenToOverlay(bool tryIt) {
    // The old listener must go first, or one tap would both turn a page and be tested against the
    // button.
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    if (tryIt)
        touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
            tappedAt(touch->getLocation());
        };
    else
        touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event&) { nextPage(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(),
                                                                                  overlay_.get());
}

void TutorialSpellUsage::nextPage() {
    // With texts 1 to 3, the first two taps show 2 and 3, and the third finds no 4 and moves on to
    // the try-it step.
    const std::string key = PAGE_KEY_PREFIX + std::to_string(page_++);
    // getString answers the key itself when there is no text, so the pages end by asking first.
    if (Localization::getInstance()->hasLocalization(key)) {
        if (label_) label_->setString(Localization::getInstance()->getString(key));
        return;
    }
    showTryIt();
}

void TutorialSpellUsage::showTryIt() {
    tryingIt_ = true;
    if (label_) label_->setString(Localization::getInstance()->getString(TRY_IT_KEY));
    engine::LayoutReader reader;
    engine::Node* indicator = reader.read(TAP_INDICATOR_LAYOUT);
    // A missing indicator costs only the picture: tappedAt tests the button itself, so the step
    // can still be completed.
    if (WW_CHECK(indicator, "no \"%s\" for the spell tutorial", TAP_INDICATOR_LAYOUT) && button_) {
        indicator->setPosition(button_->getParent()->convertToWorldSpace(button_->getPosition()));
        overlay_->addChild(indicator);
    }
    listenToOverlay(true);
}

void TutorialSpellUsage::tappedAt(const engine::Vec2& location) {
    if (!button_ || !button_->getParent()) return;
    // A bounding box is given in the parent's space, so the touch is converted to that and not to
    // the button's own.
    const engine::Vec2 local = button_->getParent()->convertToNodeSpace(location);
    if (!button_->getBoundingBox().containsPoint(local)) return;
    // finishTutorial clears button_, so a local reference carries the button over to the press.
    // The press comes last, when the overlay is gone and the game resumed.
    engine::RefPtr<SpellButton> button = button_;
    finishTutorial();
    if (GameScene* battle = findBattleScene()) battle->onButtonPressed(button.get());
}

void TutorialSpellUsage::finishTutorial() {
    removeOverlay();
    setFlag();
    resumeGame();
}

void TutorialSpellUsage::removeOverlay() {
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
    if (overlay_) overlay_->removeFromParent();
    overlay_ = nullptr;
    // label_ is a plain pointer to a child of the overlay and must not outlive it.
    label_ = nullptr;
    button_ = nullptr;
    tryingIt_ = false;
    releaseBattleOverlay();
}

}  // namespace ww
