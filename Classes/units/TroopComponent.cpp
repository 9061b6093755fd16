/*
 * Keeps one shared registry from troop name to members and turns each change of a member list into
 * notices with the new count. Entering the scene leads through enterTroop to addMemberToTroop,
 * leaving it to removeMemberFromTroop. Each member then compares the count with its own full size
 * and switches its effects on or off, with effectsActive_ keeping it from doing so twice.
 */
#include "units/TroopComponent.h"

#include <algorithm>

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"
#include "units/DeathComponent.h"

namespace ww {

TroopComponent* TroopComponent::create() {
    auto* component = engine::makeAutoreleased<TroopComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

TroopComponent::~TroopComponent() = default;

// The lists hold references, so a joined component stays alive until it is removed. The name is
// the key for both joining and leaving, so it has to stay the same in between.
std::map<std::string, TroopComponent::Members>& TroopComponent::troops() {
    static std::map<std::string, Members> registry;
    return registry;
}

void TroopComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    troopName_ = dictionaryGetString(dictionary, "TroopName");
    fullTroopSize_ = dictionaryGetInt(dictionary, "TroopSize", 2);
    effects_ = EffectsLoader::getInstance().createArrayOfEffects(dictionaryGetVector(dictionary, "Effects"));
}

void TroopComponent::onEnter() {
    enterTroop();
}

void TroopComponent::nodeOnEnter() {
    enterTroop();
}

void TroopComponent::onExit() {
    removeMemberFromTroop(this);
}

void TroopComponent::enterTroop() {
    const auto* death = getComponent<DeathComponent>();
    if (death && death->isDying()) return;
    // Only a unit that really joins starts without effects: the second enter hook must not forget
    // the effects the first one gave.
    if (!troopName_.empty() && !isMemberAddedToTroop(this)) effectsActive_ = false;
    addMemberToTroop(this);
}

bool TroopComponent::isMemberAddedToTroop(const TroopComponent* member) {
    auto found = troops().find(member->troopName_);
    if (found == troops().end()) return false;
    const Members& members = found->second;
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Uses find, not operator[], so asking about an unknown name does not create an empty troop.
std::size_t TroopComponent::getTroopSize(const std::string& troopName) {
    auto found = troops().find(troopName);
    return found == troops().end() ? 0 : found->second.size();
}

// With a full size of 2, the first member is told 1 and nothing happens; the second join tells
// both 2 and both get their effects; a third gives effects to the newcomer alone.
void TroopComponent::addMemberToTroop(TroopComponent* member) {
    if (!member) return;
    if (member->troopName_.empty() || isMemberAddedToTroop(member)) {
        ENGINE_LOG("Member already added to group or hasn't group");
        return;
    }
    Members& members = troops()[member->troopName_];
    members.emplace_back(member);
    const Members snapshot = members;
    for (const auto& each : snapshot) each->memberDidJoinTroop(snapshot.size());
}

void TroopComponent::removeMemberFromTroop(TroopComponent* member) {
    if (!member) return;
    // The registry may hold the last reference, and the member is still used after its entry is
    // erased.
    engine::RefPtr<TroopComponent> keepAlive(member);
    auto found = troops().find(member->troopName_);
    if (found == troops().end()) return;
    Members& members = found->second;
    auto entry = std::find(members.begin(), members.end(), member);
    if (entry == members.end()) return;
    members.erase(entry);
    const Members snapshot = members;
    if (members.empty()) troops().erase(found);
    // The leaver is told 0, which is below a full size of 1 or more, so it loses its effects
    // however many stay behind.
    member->memberDidLeaveTroop(0);
    for (const auto& each : snapshot) each->memberDidLeaveTroop(snapshot.size());
}

void TroopComponent::memberDidJoinTroop(std::size_t count) {
    // The clamp to 0 matters for the cast: a negative size would turn into a huge unsigned number
    // that no count reaches.
    if (effectsActive_ || count < static_cast<std::size_t>(std::max(fullTroopSize_, 0))) return;
    auto* effects = getComponent<EffectsComponent>();
    if (!effects) return;
    // Set before the effects are added, so a notice arriving during the call does not add them
    // again. Without an EffectsComponent it stays false and a later join tries again.
    effectsActive_ = true;
    effects->addPermanentEffects(effects_);
}

void TroopComponent::memberDidLeaveTroop(std::size_t count) {
    if (!effectsActive_ || count >= static_cast<std::size_t>(std::max(fullTroopSize_, 0))) return;
    effectsActive_ = false;
    if (auto* effects = getComponent<EffectsComponent>()) effects->removePermanentEffects(effects_);
}

}  // namespace ww
