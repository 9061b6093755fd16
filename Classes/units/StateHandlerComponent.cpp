/*
 * Keeps a list of active state names and mirrors it onto the unit's EffectsComponent. The notices
 * from the weapon, casting and movement components end in startState and stopState, which change
 * the list first and then add or remove that state's effects. The list does not depend on the
 * authored table, so a name can be active without having effects. That also lets a new table be
 * swapped in under running states.
 */
#include "units/StateHandlerComponent.h"

#include <algorithm>

#include "combat/CastingComponent.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"
#include "combat/WeaponComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"

namespace ww {

StateHandlerComponent* StateHandlerComponent::create() {
    return engine::makeAutoreleased<StateHandlerComponent>();
}

bool StateHandlerComponent::init() {
    setName(COMPONENT_NAME);
    return true;
}

void StateHandlerComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    // States already on (set when added to the node) swap their effects for the new ones.
    const std::vector<std::string> active = active_;
    // Must run before states_ is cleared, because stopState looks up there which effects to take
    // off. The loop walks a copy since stopState erases from active_.
    for (const std::string& name : active) stopState(name);
    states_.clear();
    for (const auto& [name, value] : dictionary) {
        // A value that is not a list is reported and skipped; the state can still be switched on,
        // but brings no effects.
        if (!WW_CHECK(value.isList(), "state %s: not a list of effects", name.c_str())) continue;
        states_[name] = EffectsLoader::getInstance().createArrayOfEffects(value.asValueList());
    }
    for (const std::string& name : active) startState(name);
    registerWithSiblings();
}

void StateHandlerComponent::onAdd() {
    BaseComponent::onAdd();
    registerWithSiblings();
}

void StateHandlerComponent::registerWithSiblings() {
    // Without an owner there are no siblings to look up, so the flag stays false and a later call
    // tries again. Once it is set, a sibling added afterwards is not picked up until this
    // component is removed and added again.
    if (registered_ || !getOwner()) return;
    registered_ = true;
    if (auto* weapon = getComponent<WeaponComponent>()) weapon->addListener(this);
    if (auto* casting = getComponent<CastingComponent>()) casting->addListener(this);
    if (auto* health = getComponent<HealthComponent>()) health->addListener(this);
    if (auto* movement = getComponent<MovementComponent>()) {
        movement->addListener(this);
        // A listener hears only changes, so the current movement is fed in by calling the handler
        // directly. Attacking has no such start: neither of its two states is on before the first
        // attack notice.
        if (movement->isMoving())
            onBeginMovement();
        else
            onFinishMovement(false);
    }
}

void StateHandlerComponent::leaveSiblings() {
    if (!registered_) return;
    registered_ = false;
    if (auto* weapon = getComponent<WeaponComponent>()) weapon->removeListener(this);
    if (auto* casting = getComponent<CastingComponent>()) casting->removeListener(this);
    if (auto* health = getComponent<HealthComponent>()) health->removeListener(this);
    if (auto* movement = getComponent<MovementComponent>()) movement->removeListener(this);
}

void StateHandlerComponent::onRemove() {
    // Leaving first means that no notice from a sibling can switch a state back on while the
    // states are being stopped.
    leaveSiblings();
    const std::vector<std::string> active = active_;
    for (const std::string& name : active) stopState(name);
    BaseComponent::onRemove();
}

bool StateHandlerComponent::isStateActive(const std::string& name) const {
    return std::find(active_.begin(), active_.end(), name) != active_.end();
}

void StateHandlerComponent::startState(const std::string& name) {
    if (isStateActive(name)) return;
    // Recorded even when the state has no effects yet, so that setupWithDictionary can start it
    // again with the new table.
    active_.push_back(name);
    auto state = states_.find(name);
    EffectsComponent* effects = getComponent<EffectsComponent>();
    if (state != states_.end() && effects) effects->addPermanentEffects(state->second);
}

void StateHandlerComponent::stopState(const std::string& name) {
    auto found = std::find(active_.begin(), active_.end(), name);
    if (found == active_.end()) return;
    active_.erase(found);
    auto state = states_.find(name);
    EffectsComponent* effects = getComponent<EffectsComponent>();
    if (state != states_.end() && effects) effects->removePermanentEffects(state->second);
}

void StateHandlerComponent::onBeginMovement() {
    stopState(STANDING);
    startState(MOVING);
}

void StateHandlerComponent::onFinishMovement(bool) {
    stopState(MOVING);
    startState(STANDING);
}

void StateHandlerComponent::onStartAttack() {
    stopState(NOT_ATTACKING);
    startState(ATTACKING);
}

void StateHandlerComponent::onAttackCompleted(WeaponComponent*, bool finished) {
    // An attack reported as not finished changes nothing, so Attacking stays on until a finished
    // one arrives.
    if (!finished) return;
    stopState(ATTACKING);
    startState(NOT_ATTACKING);
}

void StateHandlerComponent::didStartSpellCasting() {
    startState(CASTING);
}

void StateHandlerComponent::didFinishSpellCasting() {
    stopState(CASTING);
}

}  // namespace ww
