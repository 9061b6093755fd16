/*
 * Turns touches and key releases on one spell's button into delegate calls, and draws the spell's
 * recharge as a shade. The parts must be assigned before the first onEnter, which moves them
 * beside the button and hooks up input; onExit unhooks it. Both input paths test enabled_ and
 * isSpellReady() before calling the delegate, and nothing is cast here. Charge reports arrive
 * separately from the spell and drive the shade, which is built on the first report.
 */
#include "combat/SpellButton.h"

#include <cmath>

#include "actions/Actions.h"
#include "actions/EaseActions.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Keyboard.h"
#include "input/Touch.h"
#include "media/ProgressTimer.h"
#include "media/Sprite.h"

namespace ww {

namespace {

const engine::Color3B SELECTED_TINT{255, 255, 0};
const engine::Color3B NORMAL_TINT{255, 255, 255};
// Progress this close to 1 counts as full: 0.99995 ends the recharge, 0.999 does not.
constexpr float FULL_TOLERANCE = 0.0001f;

}  // namespace

SpellButton* SpellButton::create() {
    return engine::makeAutoreleased<SpellButton>();
}

bool SpellButton::init() {
    return Node::init();
}

// The callbacks of both event listeners capture this, so they must not outlast the button. After
// onExit both pointers are already null and just the charge listener is left to remove.
SpellButton::~SpellButton() {
    if (spell_) spell_->removeChargeListener(this);
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    if (keyListener_) engine::EventDispatcher::getInstance().removeEventListener(keyListener_.get());
}

// A part of the wrong type leaves its pointer null and returns false, as does an unknown name.
bool SpellButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == "Charge") {
        charge_ = dynamic_cast<engine::Sprite*>(node);
        return WW_CHECK(charge_, "SpellButton: \"Charge\" is not a sprite");
    }
    if (name == "Icon") {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        return WW_CHECK(icon_, "SpellButton: \"Icon\" is not a sprite");
    }
    if (name == "Frame") {
        frame_ = dynamic_cast<engine::Sprite*>(node);
        return WW_CHECK(frame_, "SpellButton: \"Frame\" is not a sprite");
    }
    if (name == "Cancel") {
        cancel_ = node;
        return true;
    }
    if (name == "Background") {
        background_ = node;
        return true;
    }
    return false;
}

bool SpellButton::hasAllParts() const {
    return charge_ && cancel_ && icon_ && frame_ && background_;
}

void SpellButton::onEnter() {
    Node::onEnter();
    extractToParent();
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    // onExit resets both pointers, so a button that enters again builds fresh listeners, while one
    // that still has them does not register twice.
    if (!touchListener_) {
        touchListener_ = engine::EventListenerTouchOneByOne::create();
        touchListener_->setSwallowTouches(true);
        touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
            return touchBegan(touch->getLocation());
        };
        touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
            touchEnded(touch->getLocation());
        };
        touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event&) {
            touchEnded(touch->getLocation());
        };
        dispatcher.addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    }
    if (!keyListener_) {
        keyListener_ = engine::EventListenerKeyboard::create();
        keyListener_->onKeyReleased = [this](engine::KeyCode code, engine::Event& event) {
            if (keyReleased(code)) event.stopPropagation();
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
    }
}

void SpellButton::onExit() {
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    if (touchListener_) dispatcher.removeEventListener(touchListener_.get());
    if (keyListener_) dispatcher.removeEventListener(keyListener_.get());
    touchListener_ = nullptr;
    keyListener_ = nullptr;
    Node::onExit();
}

void SpellButton::movePart(engine::Node* part, int z) {
    engine::Node* parent = getParent();
    if (!part || !parent || part->getParent() == parent) return;
    engine::RefPtr<engine::Node> held(part);
    // The world position has to be taken while the old parent is still attached; converting it
    // into the new parent's space keeps the part where it was on screen.
    const engine::Vec2 world =
        part->getParent() ? part->getParent()->convertToWorldSpace(part->getPosition()) : part->getPosition();
    part->removeFromParent();
    part->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(part, z);
}

void SpellButton::extractToParent() {
    if (extracted_ || !getParent()) return;
    extracted_ = true;
    // The result is not used: with a part missing the others still move, since movePart skips
    // null.
    WW_CHECK(hasAllParts(),
             "SpellButton: needs \"Charge\", \"Cancel\", \"Icon\", \"Frame\" and \"Background\"");
    movePart(background_.get(), BACKGROUND_Z);
    movePart(icon_.get(), ICON_Z);
    // The shade is a child of the button, so at 3 it draws over the icon at 1 and under the frame
    // at 4.
    setLocalZOrder(BUTTON_Z);
    movePart(frame_.get(), FRAME_Z);
    movePart(cancel_.get(), CANCEL_Z);
}

// Once extracted, these parts are siblings of the button and no longer inherit its visibility, so
// it is passed on by hand.
void SpellButton::setVisible(bool visible) {
    Node::setVisible(visible);
    if (background_) background_->setVisible(visible);
    if (icon_) icon_->setVisible(visible);
    if (frame_) frame_->setVisible(visible);
}

void SpellButton::setSpell(Spell* spell) {
    if (spell_ == spell) return;
    if (spell_) spell_->removeChargeListener(this);
    spell_ = spell;
    if (spell_) {
        spell_->addChargeListener(this);
        if (icon_) icon_->setSpriteFrame(spell_->getIcon());
    }
    // This overrides an earlier setEnabled: to disable a button that gets a new spell, call
    // setEnabled(false) after setSpell. Setting the same spell again returns above and leaves the
    // flag alone.
    enabled_ = spell_ != nullptr;
}

void SpellButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    if (cancel_) cancel_->setVisible(selected);
    const engine::Color3B& tint = selected ? SELECTED_TINT : NORMAL_TINT;
    if (frame_) frame_->setColor(tint);
    if (icon_) icon_->setColor(tint);
}

bool SpellButton::isInside(const engine::Vec2& world) const {
    // The bounding box is in the parent's coordinates, so the world point is converted to the
    // parent's space, not the button's own.
    const engine::Vec2 local = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return getBoundingBox().containsPoint(local);
}

bool SpellButton::touchBegan(const engine::Vec2& world) {
    // Returning false leaves the touch to other listeners; returning true claims it, and the
    // listener then swallows it.
    if (!enabled_ || !isSpellReady() || !isVisible() || !isInside(world)) return false;
    scaleTo(PRESSED_SCALE);
    return true;
}

void SpellButton::touchEnded(const engine::Vec2& world) {
    // The delegate may drop the button during the press; this reference keeps it alive for the
    // scaleTo below.
    engine::RefPtr<SpellButton> self(this);
    // The state is tested again because the spell or the enabled flag can change while the finger
    // is down. A release outside the box just scales the button back.
    if (enabled_ && isSpellReady() && isInside(world) && delegate_) delegate_->onButtonPressed(this);
    scaleTo(1.0f);
}

void SpellButton::scaleTo(float scale) {
    // Stopping by tag ends an unfinished press scaling, so a quick tap does not leave two scalings
    // competing, and spares the shade's tween, which runs on this same node.
    stopActionByTag(PRESS_ACTION_TAG);
    engine::Action* action = engine::ScaleTo::create(PRESS_SECONDS, scale);
    action->setTag(PRESS_ACTION_TAG);
    runAction(action);
}

bool SpellButton::keyReleased(engine::KeyCode code) {
    // The test for NONE keeps a button without a bound key from answering an unknown key that is
    // also reported as NONE.
    if (!enabled_ || !isSpellReady() || code != keyboardCode_ || code == engine::KeyCode::NONE) return false;
    if (delegate_) delegate_->onButtonPressed(this);
    return true;
}

void SpellButton::setupChargeIndicator() {
    // Built once, and not at all without a charge sprite; callers must therefore check
    // chargeIndicator_ afterwards.
    if (chargeIndicator_ || !charge_) return;
    chargeIndicator_ = engine::ProgressTimer::create(charge_.get());
    chargeIndicator_->setType(engine::ProgressTimer::Type::Radial);
    chargeIndicator_->setReverseDirection(true);
    centre_ = {getContentSize().width * 0.5f, getContentSize().height * 0.5f};
    chargeIndicator_->setPosition(centre_);
    chargeIndicator_->setVisible(false);
    addChild(chargeIndicator_.get());
    charge_->removeFromParent();
}

void SpellButton::didChangeRechargeProgress(Spell* /*spell*/, float progress) {
    setupChargeIndicator();
    if (!chargeIndicator_) return;
    // The shade's visibility doubles as the recharging state: a report while it is hidden starts a
    // recharge, and a full one while it is shown ends it.
    if (!chargeIndicator_->isVisible())
        didStartRecharging();
    else if (std::abs(progress - 1) < FULL_TOLERANCE)
        didFinishRecharging();
    // The shade shows what is still missing: progress 0.25 gives 75 percent, progress 1 gives 0.
    chargeIndicator_->setPercentage((1 - progress) * 100);
}

void SpellButton::didStartRecharging() {
    chargeIndicator_->setVisible(true);
    chargeIndicator_->stopAllActions();
    chargeIndicator_->setScale(0);
    // The tween runs on the button, not on the shade, because the button is the
    // ActionTweenDelegate; updateTweenAction passes each value on as the shade's scale.
    runAction(engine::EaseSineOut::create(engine::ActionTween::create(SHADE_GROW_SECONDS, RADIUS_KEY, 0, 1)));
}

void SpellButton::didFinishRecharging() {
    chargeIndicator_->setVisible(false);
}

void SpellButton::updateTweenAction(float value, const std::string& key) {
    if (key == RADIUS_KEY && chargeIndicator_) chargeIndicator_->setScale(value);
}

}  // namespace ww
