/*
 * Owns the effects running on a unit and drives them each frame. Adding starts an effect on the
 * owner and then lists it; update steps both lists and retires duration effects that have expired;
 * removal takes an effect off its list and then stops it. That order, together with the held
 * references, lets apply and decline change the lists or destroy the unit while a call is under
 * way. Effects are matched by identity and name when added or removed, but by pointer during the
 * walk.
 */
#include "combat/EffectsComponent.h"

#include <algorithm>

#include "base/Log.h"

namespace ww {

EffectsComponent* EffectsComponent::create() {
    auto* component = engine::makeAutoreleased<EffectsComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

EffectsComponent::~EffectsComponent() {
    stopAll();
}

void EffectsComponent::onExit() {
    stopAll();
}

void EffectsComponent::onRemove() {
    stopAll();
}

void EffectsComponent::stopAll() {
    removeAllPermanentEffects();
    removeAllDurationEffects();
}

EffectsComponent::Effects::iterator EffectsComponent::findSame(Effects& effects, const Effect& effect) {
    return std::find_if(effects.begin(), effects.end(),
                        [&effect](const engine::RefPtr<Effect>& held) { return held->isSameAs(effect); });
}

// Compares pointers, unlike findSame: the walk asks whether this very instance is still listed,
// and an equal clone added meanwhile must not count.
bool EffectsComponent::contains(const Effects& effects, const Effect* effect) {
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

void EffectsComponent::update(float dt) {
    engine::RefPtr<EffectsComponent> keepAlive(this);
    // Effects may change both lists while they run: walk a held snapshot and skip what has gone.
    Effects walk;
    // Taking the member's buffer reuses its capacity, and a nested update finds an empty walk_
    // instead of overwriting this snapshot.
    walk.swap(walk_);
    walk.assign(durationEffects_.begin(), durationEffects_.end());
    for (const engine::RefPtr<Effect>& effect : walk) {
        if (!contains(durationEffects_, effect)) continue;
        effect->step(dt);
        // Looked up again because the step may have removed the effect, in which case it has
        // already been stopped.
        if (!effect->hasExpired() || !contains(durationEffects_, effect)) continue;
        std::erase(durationEffects_, effect);
        effect->stop();
    }
    walk.assign(permanentEffects_.begin(), permanentEffects_.end());
    for (const engine::RefPtr<Effect>& effect : walk) {
        if (contains(permanentEffects_, effect)) effect->step(dt);
    }
    // Cleared before it is handed back, or walk_ would keep finished effects alive until the next
    // frame.
    walk.clear();
    walk.swap(walk_);
}

void EffectsComponent::addDurationEffect(Effect* effect) {
    if (!WW_CHECK(effect, "no effect to add")) return;
    auto same = findSame(durationEffects_, *effect);
    // The running instance keeps its own data and only its duration can grow; the newcomer is
    // never started, so it does not apply.
    if (same != durationEffects_.end()) {
        (*same)->expand(effect->getDuration());
        return;
    }
    if (!WW_CHECK(getOwner(), "effects component without a unit")) return;
    engine::RefPtr<Effect> held(effect);
    engine::RefPtr<EffectsComponent> keepAlive(this);
    effect->startWithTarget(getOwner());
    // Listed only after its start, and only if it is still running on a living owner, as the first
    // apply may end either. An effect with duration 0 has its one chance to apply in the start and
    // leaves in the next update.
    if (effect->isRunning() && getOwner()) durationEffects_.push_back(held);
}

void EffectsComponent::addPermanentEffect(Effect* effect) {
    if (!WW_CHECK(effect, "no effect to add")) return;
    // A duplicate is dropped without being applied, so adding the same item effect twice does not
    // stack.
    if (findSame(permanentEffects_, *effect) != permanentEffects_.end()) return;
    if (!WW_CHECK(getOwner(), "effects component without a unit")) return;
    engine::RefPtr<Effect> held(effect);
    engine::RefPtr<EffectsComponent> keepAlive(this);
    effect->startWithTarget(getOwner());
    if (effect->isRunning() && getOwner()) permanentEffects_.push_back(held);
}

void EffectsComponent::addPermanentEffects(const std::vector<engine::RefPtr<Effect>>& effects) {
    for (const engine::RefPtr<Effect>& effect : effects) addPermanentEffect(effect);
}

void EffectsComponent::removeDurationEffect(Effect* effect) {
    if (!effect) return;
    auto found = std::find(durationEffects_.begin(), durationEffects_.end(), effect);
    if (found == durationEffects_.end()) found = findSame(durationEffects_, *effect);
    if (found == durationEffects_.end()) return;
    // The list may hold the last reference, so the effect is held across the erase and the stop.
    engine::RefPtr<Effect> held = *found;
    durationEffects_.erase(found);
    held->stop();
}

void EffectsComponent::removePermanentEffect(Effect* effect) {
    if (!effect) return;
    auto found = findSame(permanentEffects_, *effect);
    if (found == permanentEffects_.end()) return;
    engine::RefPtr<Effect> held = *found;
    permanentEffects_.erase(found);
    held->stop();
}

void EffectsComponent::removePermanentEffects(const std::vector<engine::RefPtr<Effect>>& effects) {
    for (const engine::RefPtr<Effect>& effect : effects) removePermanentEffect(effect);
}

void EffectsComponent::removeAllDurationEffects() {
    // Emptied first: a decline that adds or removes effects meets a consistent list.
    Effects stopping;
    stopping.swap(durationEffects_);
    for (const engine::RefPtr<Effect>& effect : stopping) effect->stop();
}

void EffectsComponent::removeAllPermanentEffects() {
    Effects stopping;
    // Swapped out first, as with the duration effects, so a decline can safely call back into this
    // component.
    stopping.swap(permanentEffects_);
    for (const engine::RefPtr<Effect>& effect : stopping) effect->stop();
}

Attribute* EffectsComponent::getOrCreateAttribute(const std::string& name, float baseValue) {
    Attribute* attribute = getAttribute(name);
    // An existing attribute keeps its base; baseValue matters only on creation.
    if (attribute) return attribute;
    attribute = Attribute::create(baseValue);
    registerAttribute(name, attribute);
    return attribute;
}

}  // namespace ww
