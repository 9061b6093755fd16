/*
 * Turns a wall part's health into its looks and passes to the hero the damage the part cannot
 * take. setHealth settles the overflow, stores the value, then has the picture's opacity, the
 * crack's colour and the heal button worked out again from one health share. The renderer, crack
 * and button may arrive in any order: each setter refreshes the looks, and nothing changes until
 * both renderer and crack are set.
 */
#include "battle/WallHealth.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "battle/WallPart.h"
#include "combat/DamageType.h"
#include "entity/Attribute.h"

namespace ww {

namespace {

// Truncated and clamped to a colour channel.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f));
}

// One channel of the crack: full at x >= 1, none at x <= 0.
uint8_t crackChannel(float x) {
    // A negative x is brought to 0 by channel; 0.5 gives 127.5, truncated to 127.
    return channel(std::min(x, 1.0f) * 255);
}

}  // namespace

WallHealth* WallHealth::create(float maxHealth) {
    return engine::makeAutoreleased<WallHealth>(maxHealth);
}

bool WallHealth::init(float maxHealth) {
    if (!HealthComponent::init(maxHealth)) return false;
    // The callback holds a bare this, so the destructor clears it in case the attribute outlives
    // the component.
    if (Attribute* resistance = getAttribute("Resistance"))
        resistance->setValueChangedCallback([this](float, float) { onResistanceChanged(getResistance()); });
    return true;
}

WallHealth::~WallHealth() {
    if (Attribute* resistance = getAttribute("Resistance")) resistance->setValueChangedCallback(nullptr);
}

void WallHealth::connectWith(HealthComponent* hero) {
    hero_ = hero;
}

void WallHealth::setHealButton(engine::Node* button) {
    healButton_ = button;
    // Matches the hidden state set below, so a share already under the limit counts as a change
    // and grows the button.
    buttonWanted_ = false;
    if (button) {
        button->setScale(0);
        button->setVisible(false);
    }
    updateColorAndOpacity();
}

void WallHealth::setWallRenderer(engine::Node* renderer) {
    wallRenderer_ = renderer;
    updateColorAndOpacity();
}

void WallHealth::setCrack(engine::Node* crack) {
    crack_ = crack;
    updateColorAndOpacity();
}

void WallHealth::onEnter() {
    HealthComponent::onEnter();
    if (auto* part = dynamic_cast<WallPart*>(getOwner())) {
        setCrack(part->getCrack());
        setWallRenderer(part->getWallRenderer());
    }
}

void WallHealth::setHealth(float value) {
    // Harming the hero may run code that releases this component; the local reference keeps it
    // alive to the end of the method.
    engine::RefPtr<WallHealth> keepAlive(this);
    // Only values of 0 or less are replaced by 1. Health 30 hit for 50 arrives as -20: the part
    // keeps 1 and the hero takes 21.
    const float kept = value > 0 ? value : 1;
    if (kept - value > 0 && hero_) hero_->harm(DamageType::Magical, kept - value);
    HealthComponent::setHealth(kept);
    updateColorAndOpacity();
}

float WallHealth::getHealthShare() const {
    const float maxHealth = getMaxHealth();
    if (!(maxHealth > 0)) return 0;
    return std::clamp(getHealth() / maxHealth, 0.0f, 1.0f);
}

void WallHealth::updateColorAndOpacity() {
    if (!wallRenderer_ || !crack_) return;
    const float share = getHealthShare();
    // A share of 0.5 gives 0.5 * 155 + 100 = 177.5, so opacity 177.
    wallRenderer_->setOpacity(channel(share * (MAX_OPACITY - MIN_OPACITY) + MIN_OPACITY));
    // Each third of the share fills one channel: at 0.5 red is full, green is 0.17 / 0.33 of 255 =
    // 131 and blue is 0.
    crack_->setColor({crackChannel(share / 0.33f), crackChannel((share - 0.33f) / 0.33f),
                      crackChannel((share - 0.66f) / 0.33f)});
    updateHealButton(share);
}

void WallHealth::updateHealButton(float share) {
    if (!healButton_) return;
    // The wanted state, not the visibility: a button still shrinking is visible but not wanted.
    const bool wanted = share < HEAL_BUTTON_SHARE;
    // Without this return each hit would restart the running animation.
    if (wanted == buttonWanted_) return;
    buttonWanted_ = wanted;
    // A shrink still running would end in Hide and take away a button that is wanted again.
    healButton_->stopAllActions();
    if (wanted) {
        healButton_->setVisible(true);
        healButton_->runAction(
            engine::EaseBounceOut::create(engine::ScaleTo::create(BUTTON_SHOW_SECONDS, 1)));
    } else {
        healButton_->runAction(engine::Sequence::create(engine::ScaleTo::create(BUTTON_HIDE_SECONDS, 0),
                                                        engine::Hide::create()));
    }
}

void WallHealth::onResistanceChanged(float resistance) {
    if (!wallRenderer_ || !getOwner() || !getOwner()->getParent()) return;
    // Resistance tints the picture towards blue: 50 gives red 127, green 191, blue 255.
    wallRenderer_->setColor({channel(255 - 2.55f * resistance), channel(255 - 1.275f * resistance), 255});
}

}  // namespace ww
