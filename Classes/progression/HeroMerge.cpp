#include "progression/HeroMerge.h"

#include <utility>

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/Profile.h"

namespace ww {

namespace {

constexpr const char* NEEDS_MERGE_KEY = "NeedsMerge";
constexpr const char* SKILLS_COMPONENT = "Skills";

// The held skill by full name, else the first whose short name (after the last "/") is the
// name, as the skills component looks skills up.
engine::Variant* findSkill(engine::VariantList& skills, const std::string& name) {
    auto heldName = [](const engine::Variant& skill) {
        return std::as_const(skill).asValueMap().at("Name").asString();
    };
    for (engine::Variant& skill : skills)
        if (heldName(skill) == name) return &skill;
    for (engine::Variant& skill : skills)
        if (getLastPathComponent(heldName(skill)) == name) return &skill;
    return nullptr;
}

// A side without skills (the template of a hero that learns none) holds an empty list; a
// "Skills" entry that is not a list is a data error.
const engine::VariantList& skillsOf(const engine::VariantMap& component) {
    if (component.find(SKILLS_COMPONENT) == component.end()) return engine::Variant::EmptyList;
    return dictionaryGetVector(component, SKILLS_COMPONENT);
}

}  // namespace

engine::VariantMap mergeSkills(const engine::VariantMap& templateSkills,
                               const engine::VariantMap& savedSkills) {
    engine::VariantList merged;
    for (const engine::Variant& skill : skillsOf(savedSkills)) {
        if (!WW_CHECK(skill.isMap(), "a saved skill is not a dictionary")) continue;
        merged.emplace_back(engine::VariantMap{{"Name", dictionaryGetString(skill.asValueMap(), "Name")},
                                               {"Level", dictionaryGetInt(skill.asValueMap(), "Level", 0)}});
    }
    for (const engine::Variant& skill : skillsOf(templateSkills)) {
        const engine::VariantMap& wanted = skill.asValueMap();
        const std::string name = dictionaryGetString(wanted, "Name");
        const int level = dictionaryGetInt(wanted, "Level", 0);
        if (name.empty()) continue;
        engine::Variant* held = findSkill(merged, name);
        if (!held)
            merged.emplace_back(engine::VariantMap{{"Name", name}, {"Level", level}});
        else if (dictionaryGetInt(held->asValueMap(), "Level", 0) < level)
            held->asValueMap()["Level"] = level;
    }
    return {{SKILLS_COMPONENT, merged}};
}

void mergeHeroes(Profile& profile) {
    if (!profile.getValueForKey(NEEDS_MERGE_KEY, true).asBool()) return;
    profile.saveTogether([&profile] {
        profile.setValueForKey(false, NEEDS_MERGE_KEY);
        for (const char* hero : {Profile::HERO_HUNTER, Profile::HERO_GNOME, Profile::HERO_WIZARD}) {
            const engine::VariantMap heroTemplate = profile.getHeroTemplate(hero);
            const engine::VariantMap saved = profile.getHero(hero);
            auto templateSkills = heroTemplate.find(SKILLS_COMPONENT);
            auto savedSkills = saved.find(SKILLS_COMPONENT);
            if (templateSkills == heroTemplate.end() && savedSkills == saved.end()) continue;
            const engine::VariantMap& savedSkillsMap =
                savedSkills != saved.end() ? savedSkills->second.asValueMap() : engine::Variant::EmptyMap;
            const engine::VariantMap& templateSkillsMap = templateSkills != heroTemplate.end()
                                                              ? templateSkills->second.asValueMap()
                                                              : engine::Variant::EmptyMap;
            profile.updateHero(hero, SKILLS_COMPONENT, mergeSkills(templateSkillsMap, savedSkillsMap));
        }
    });
}

}  // namespace ww
