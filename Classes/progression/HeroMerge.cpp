#include "progression/HeroMerge.h"

#include "base/Log.h"
#include "entity/Prefab.h"
#include "progression/Profile.h"
#include "progression/SkillsComponent.h"
#include "scene/Node.h"

namespace ww {

namespace {

constexpr const char* NEEDS_MERGE_KEY = "NeedsMerge";

// The hero reduced to what the merge reads: its skills, with the info and casting their effects
// may touch, on an empty skeleton (no art is loaded for it).
engine::RefPtr<engine::Node> skillsHolder(const engine::VariantMap& hero) {
    engine::RefPtr<Prefab> prefab(Prefab::create(hero));
    if (!prefab) return nullptr;
    prefab->removeAllComponentsExcept({SkillsComponent::COMPONENT_NAME, "Info", "Casting"});
    prefab->setEmptySkeletonRenderer();
    return engine::RefPtr<engine::Node>(prefab->instantiate());
}

// Raises one saved hero's skills to its template's levels and stores them when any moved.
void mergeHero(Profile& profile, const char* hero) {
    engine::RefPtr<engine::Node> templateNode = skillsHolder(profile.getHeroTemplate(hero));
    engine::RefPtr<engine::Node> savedNode = skillsHolder(profile.getHero(hero));
    // A hero that learns no skills has nothing to raise.
    SkillsComponent* templateSkills = findComponent<SkillsComponent>(templateNode.get());
    SkillsComponent* savedSkills = findComponent<SkillsComponent>(savedNode.get());
    if (templateSkills && savedSkills) {
        bool changed = false;
        for (const auto& skill : std::vector(templateSkills->getSkills())) {
            if (savedSkills->getLevelOfSkill(skill->getName()) >= skill->getLevel()) continue;
            savedSkills->setLevelForSkill(skill->getName(), skill->getLevel());
            changed = true;
        }
        // Only the skills: the whole node would pin the template's "Info" into the hero file.
        if (changed) profile.updateHero(hero, SkillsComponent::COMPONENT_NAME, savedSkills->asValueMap());
    }
    // Their skills' effects (reward chances among them) must not outlive the merge.
    for (engine::Node* node : {templateNode.get(), savedNode.get()})
        if (node) node->removeAllComponents();
}

}  // namespace

void mergeHeroes(Profile& profile) {
    if (!profile.getValueForKey(NEEDS_MERGE_KEY, true).asBool()) return;
    profile.saveTogether([&profile] {
        profile.setValueForKey(false, NEEDS_MERGE_KEY);
        for (const char* hero : {Profile::HERO_HUNTER, Profile::HERO_GNOME, Profile::HERO_WIZARD})
            mergeHero(profile, hero);
    });
}

}  // namespace ww
