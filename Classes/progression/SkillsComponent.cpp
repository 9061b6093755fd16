/*
 * Keeps a list of skills in step with the owner's permanent effects. Changes to the list go
 * through addSkill and removeSkill, which hand a skill's effects to the owner's EffectsComponent
 * or take them back. Loading replays the saved entries through addSkill, and a level change swaps
 * the held skill for a copy at the new level.
 */
#include "progression/SkillsComponent.h"

#include <algorithm>

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"

namespace ww {

SkillsComponent* SkillsComponent::create() {
    SkillsComponent* component = engine::makeAutoreleased<SkillsComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

void SkillsComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count("Skills"), "skills component without \"Skills\"")) return;
    for (const engine::Variant& element : dictionaryGetVector(dictionary, "Skills")) {
        if (!WW_CHECK(element.isMap(), "a held skill is not a dictionary")) continue;
        const engine::VariantMap& held = element.asValueMap();
        if (!WW_CHECK(held.count("Name"), "a held skill without \"Name\"")) continue;
        addSkill(Skill::create(dictionaryGetString(held, "Name"), dictionaryGetInt(held, "Level", 0)));
    }
}

void SkillsComponent::toValueMap(engine::VariantMap& dictionary) const {
    engine::VariantList skills;
    for (const auto& skill : skills_)
        skills.emplace_back(engine::VariantMap{{"Name", skill->getName()}, {"Level", skill->getLevel()}});
    dictionary["Skills"] = skills;
}

Skill* SkillsComponent::getSkill(const std::string& name) const {
    for (const auto& skill : skills_)
        if (skill->getName() == name) return skill.get();
    for (const auto& skill : skills_)
        if (skill->getShortName() == name) return skill.get();
    return nullptr;
}

int SkillsComponent::getLevelOfSkill(const std::string& name) const {
    const Skill* skill = getSkill(name);
    return skill ? skill->getLevel() : -1;
}

void SkillsComponent::addSkill(Skill* skill) {
    if (!skill) return;
    // Adding an object that is already held removes it first, which may drop its last reference;
    // this one keeps it alive until it is stored again.
    engine::RefPtr<Skill> keep(skill);
    auto same = std::find_if(skills_.begin(), skills_.end(),
                             [&](const auto& held) { return held->getName() == skill->getName(); });
    // The old effects go before the new ones come, so two levels of one skill are not active
    // together.
    if (same != skills_.end()) removeSkill(same->get());
    if (EffectsComponent* effects = getEffectsComponent(true))
        effects->addPermanentEffects(skill->getEffects());
    skills_.emplace_back(skill);
}

void SkillsComponent::removeSkill(Skill* skill) {
    if (!skill) return;
    engine::RefPtr<Skill> keep(skill);
    // Without an effects component there is nothing to take back, so none is created just for a
    // removal.
    if (EffectsComponent* effects = getEffectsComponent(false))
        effects->removePermanentEffects(skill->getEffects());
    std::erase_if(skills_, [skill](const auto& held) { return held.get() == skill; });
}

void SkillsComponent::setLevelForSkill(const std::string& name, int level) {
    Skill* held = getSkill(name);
    if (!held) {
        addSkill(Skill::create(name, level));
        return;
    }
    if (level > held->getMaxLevel()) return;
    const engine::Node* owner = getOwner();
    for (const auto& requirement : held->getRequirements())
        if (!requirement->isSatisfiedForTarget(owner)) return;
    // copyWithLevel reads the held skill after removeSkill has dropped it from the list, so it
    // needs a reference of its own.
    engine::RefPtr<Skill> keep(held);
    removeSkill(held);
    // The copy is appended: raising the first of A, B, C leaves the order B, C, A.
    addSkill(held->copyWithLevel(level));
}

EffectsComponent* SkillsComponent::getEffectsComponent(bool createMissing) const {
    engine::Node* owner = getOwner();
    if (!owner) return nullptr;
    if (auto* effects = findComponent<EffectsComponent>(owner)) return effects;
    if (!createMissing) return nullptr;
    EffectsComponent* effects = EffectsComponent::create();
    owner->addComponent(effects);
    return effects;
}

}  // namespace ww
