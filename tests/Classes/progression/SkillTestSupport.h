#pragma once

#include <initializer_list>
#include <string>

#include "base/Variant.h"

namespace ww::testing {

// A "Modifier" effect dictionary: a summand on an attribute (of `component`, or a combat statistic
// of the effects component when empty).
inline engine::VariantMap summand(const std::string& attribute, float value,
                                  const std::string& component = "") {
    engine::VariantMap effect{
        {"Class", "Modifier"}, {"Attribute", attribute}, {"Type", "Summand"}, {"Value", value}};
    if (!component.empty()) effect["Component"] = component;
    return effect;
}

// A skill file's dictionary whose level i carries `levels[i]` (a level dictionary).
inline engine::VariantMap skillFile(std::initializer_list<engine::VariantMap> levels,
                                    const engine::VariantList& descriptionArgs = {}) {
    engine::VariantList list(levels.begin(), levels.end());
    engine::VariantMap file{{"Icon", "skill_strength.png"}, {"Levels", list}};
    if (!descriptionArgs.empty()) file["DescriptionArgs"] = descriptionArgs;
    return file;
}

// A level giving one effect, with an optional price in coins and requirements.
inline engine::VariantMap skillLevel(const engine::VariantList& effects = {}, float coins = 0,
                                     const engine::VariantList& requirements = {}) {
    engine::VariantMap info;
    if (!effects.empty()) info["Effects"] = effects;
    if (coins > 0) info["Cost"] = engine::VariantMap{{"Currency", "Coins"}, {"Amount", coins}};
    if (!requirements.empty()) info["Requirements"] = requirements;
    return info;
}

inline engine::VariantMap needsSkill(const std::string& skill, int atLevel) {
    return {{"Class", "Skill"}, {"Skill", skill}, {"Level", atLevel}};
}

inline engine::VariantMap heldSkills(std::initializer_list<std::pair<const char*, int>> levels) {
    engine::VariantList list;
    for (const auto& [name, held] : levels)
        list.emplace_back(engine::VariantMap{{"Name", name}, {"Level", held}});
    return {{"Skills", list}};
}

}  // namespace ww::testing
