/*
 * Builds a skill at one fixed level from its dictionary and answers questions about that level.
 * Creation by name fetches the dictionary and passes it to the second create, which copyWithLevel
 * also uses, so both routes share the same checks in init. From the level's entry init makes the
 * effects, requirements and cost, then works out the description texts from those effects.
 */
#include "progression/Skill.h"

#include <algorithm>
#include <cmath>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "base/Log.h"
#include "combat/EffectsLoader.h"
#include "combat/GrantSpellEffect.h"
#include "progression/Unavailable.h"

namespace ww {

namespace {

constexpr const char* LEVELS_KEY = "Levels";

// A number shown in a description: rounded to a whole number (0.29 x 100 is 28.999... in floats).
std::string wholeNumberText(double value) {
    // A plain cast would cut 28.999 down to 28, while lround gives 29. Halves go away from zero,
    // so 2.5 reads 3.
    return std::to_string(std::lround(value));
}

}  // namespace

Skill* Skill::create(const std::string& name, int level) {
    const engine::VariantMap dictionary =
        FileUtilsExtension::getInstance().getCachedValueMapFromFile(FOLDER + name + ".plist");
    // An empty dictionary stands for a file that could not be found; a file with no entries is
    // treated the same way.
    if (dictionary.empty()) {
        WW_ASSERT_FAIL("Skill not found: %s", name.c_str());
        return nullptr;
    }
    return create(name, dictionary, level);
}

Skill* Skill::create(const std::string& name, const engine::VariantMap& dictionary, int level) {
    return engine::makeAutoreleased<Skill>(name, dictionary, level);
}

Skill* Skill::copyWithLevel(int level) const {
    // Reuses the dictionary already held, so no file is looked up and the copy has the same data
    // even if this skill was not made from a file.
    return create(name_, dictionary_, level);
}

// The order matters. The levels are read from dictionary_, so it is stored first; the empty check
// keeps getMaxLevel from being -1, which std::clamp must not get as an upper bound below 0. level_
// then selects the entry, and the description comes last because it searches effects_. With three
// levels the highest is 2, so a saved 7 becomes 2 and a saved -1 becomes 0.
bool Skill::init(const std::string& name, const engine::VariantMap& dictionary, int level) {
    name_ = name;
    dictionary_ = dictionary;
    shortName_ = getLastPathComponent(name);
    // Without levels there is no level to hold: the skill is as good as missing.
    if (getLevels().empty()) {
        WW_ASSERT_FAIL("Skill not found: %s", name.c_str());
        return false;
    }
    // A damaged save may hold a negative level; a shrunk skill file a level past the end.
    level_ = std::clamp(level, 0, getMaxLevel());

    const engine::VariantMap& info = getCurrentLevelInfo();
    // Each key is optional: without it the effects or requirements stay empty, or the cost stays
    // null.
    if (auto effects = info.find("Effects"); effects != info.end())
        effects_ = EffectsLoader::getInstance().createArrayOfEffects(effects->second.asValueList());
    if (auto requirements = info.find("Requirements"); requirements != info.end())
        requirements_ = Requirement::createArray(requirements->second.asValueList());
    if (auto cost = info.find("Cost"); cost != info.end()) {
        if (WW_CHECK(cost->second.isMap(), "skill %s: \"Cost\" is not a dictionary", name.c_str()))
            cost_ = Cost::create(cost->second.asValueMap());
    }
    descriptionArgs_ = computeDescriptionArgs();
    return true;
}

std::string Skill::getIcon() const {
    return dictionaryGetString(dictionary_, "Icon");
}

// Returns a reference into dictionary_ when there are levels, so it must not be kept longer than
// the skill.
const engine::VariantList& Skill::getLevels() const {
    auto levels = dictionary_.find(LEVELS_KEY);
    if (levels == dictionary_.end() || !levels->second.isList()) return engine::Variant::EmptyList;
    return levels->second.asValueList();
}

const engine::VariantMap& Skill::getCurrentLevelInfo() const {
    const engine::VariantList& levels = getLevels();
    const auto index = static_cast<std::size_t>(level_);
    // An entry that is not a dictionary still counts as a level, but reads as one with no effects,
    // requirements or cost.
    if (index >= levels.size() || !levels[index].isMap()) return engine::Variant::EmptyMap;
    return levels[index].asValueMap();
}

Spell* Skill::getGrantedSpell() const {
    // dynamic_cast of a null pointer gives null, so a missing effect and one of another class both
    // end as no spell.
    auto* grant = dynamic_cast<GrantSpellEffect*>(getEffectNamed(GrantSpellEffect::EFFECT_NAME));
    return grant ? grant->getSpell() : nullptr;
}

bool Skill::isUnavailable() const {
    return std::any_of(requirements_.begin(), requirements_.end(), [](const auto& requirement) {
        return dynamic_cast<const Unavailable*>(requirement.get()) != nullptr;
    });
}

Effect* Skill::getEffectNamed(const std::string& name) const {
    // With two effects of the same name, the first in the data wins.
    for (const auto& effect : effects_)
        if (effect->getName() == name) return effect.get();
    return nullptr;
}

std::vector<std::string> Skill::computeDescriptionArgs() const {
    std::vector<std::string> args;
    if (!dictionary_.count("DescriptionArgs")) return args;
    for (const engine::Variant& element : dictionaryGetVector(dictionary_, "DescriptionArgs")) {
        if (!WW_CHECK(element.isMap(), "skill %s: a description argument is not a dictionary", name_.c_str()))
            continue;
        const engine::VariantMap& arg = element.asValueMap();
        Effect* effect = getEffectNamed(dictionaryGetString(arg, "Effect", ""));
        if (!effect) {
            // The named effect may be absent at this level. Without a "Default" the element adds
            // no text at all, and the texts after it move up one place.
            if (arg.count("Default")) args.push_back(dictionaryGetString(arg, "Default"));
            continue;
        }
        const engine::Variant value = effect->getDescriptionValueForKey(dictionaryGetString(arg, "Key", ""));
        const bool toPercent = dictionaryGetBool(arg, "ToPercent", false);
        const bool hasBase = arg.count("BaseValue") != 0;
        const auto type = value.getType();
        // Whole numbers with neither "ToPercent" nor "BaseValue" keep their own text; floats, and
        // numbers with either key, go through rounding.
        const bool isFloat = type == engine::Variant::Type::Float || type == engine::Variant::Type::Double;
        if (value.isNumber() && (isFloat || toPercent || hasBase)) {
            double number = value.asDouble();
            // The percent step comes before the base, so "BaseValue" is written in the units
            // shown: 0.29 with "ToPercent" and a base of 5 gives 29 + 5, shown as 34.
            if (toPercent) number *= 100;
            if (hasBase) number += dictionaryGetValue(arg, "BaseValue").asDouble();
            args.push_back(wholeNumberText(number));
        } else {
            args.push_back(value.asString());
        }
    }
    return args;
}

}  // namespace ww
