/*
 * Builds effects from data dictionaries. A map from class name to factory picks the subclass, the
 * factory reads the keys of that subclass, and createEffect then fills in the keys shared by all
 * effects. The single instance registers the default factories in its constructor, so it can be
 * used as soon as it is obtained, and further ones can be added by name.
 */
#include "combat/EffectsLoader.h"

#include <utility>

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/DamageEffect.h"
#include "combat/KnockBackEffect.h"
#include "combat/ModifierEffect.h"
#include "combat/PercentageDamageEffect.h"
#include "combat/RelativeDamageEffect.h"

namespace ww {

EffectsLoader& EffectsLoader::getInstance() {
    // Built on the first call and kept until the program ends.
    static EffectsLoader instance;
    return instance;
}

EffectsLoader::EffectsLoader() {
    registerDefaultEffects();
}

void EffectsLoader::registerDefaultEffects() {
    // The effect classes by data name, in data order; the commented ones are still to come.
    const std::pair<const char*, Factory> table[] = {
        {"Damage", DamageEffect::createFromDictionary},
        {"DamagePercent", PercentageDamageEffect::createFromDictionary},
        // "Heal"                    HealEffect
        {"Modifier", ModifierEffect::createFromDictionary},
        // "WeaponImpact"            WeaponImpactEffect
        // "GrantSpell"              GrantSpellEffect
        // "CastSpell"               CastSpellEffect
        // "AutoCastSpell"           AutoCastSpellEffect
        {"KnockBack", KnockBackEffect::createFromDictionary},
        // "ImprovementSpell"        SpellImprovement
        // "DamageImprovementSpell"  SpellDamageImprovement
        // "TimeScale"               TimeScaleEffect
        // "ProjectileSwitch"        ProjectileSwitchEffect
        {"WeaponRelativeDamage", RelativeDamageEffect::createFromDictionary},
        // "SpawnWave"               SummonEffect
        // "RandomSummon"            RandomSummonEffect
        // "TeamAura"                TeamAuraEffect
        // "Wall"                    WallEffect
        // "RewardChance"            RewardChanceEffect
        // "RewardSize"              RewardSizeEffect
    };
    // Each plain function pointer is converted to a Factory here and takes the same checked path
    // as later registrations.
    for (const auto& [name, factory] : table) registerEffectLoader(name, factory);
}

void EffectsLoader::registerEffectLoader(const std::string& name, Factory factory) {
    if (!WW_CHECK(factory, "no factory for effect %s", name.c_str())) return;
    // Registering a name again replaces its earlier factory, the defaults included.
    factories_[name] = std::move(factory);
}

Effect* EffectsLoader::createEffect(const engine::VariantMap& dictionary) const {
    const std::string name = dictionaryGetString(dictionary, "Class", "");
    auto found = factories_.find(name);
    // An unknown class is reported and gives null, so callers have to check the result.
    if (!WW_CHECK(found != factories_.end(), "unknown effect class \"%s\"", name.c_str())) return nullptr;
    Effect* effect = found->second(dictionary);
    if (!effect) return nullptr;
    // Set after the factory has run, so these values replace whatever it chose for them. The
    // defaults describe a single hit: an interval of -1 does not repeat, duration 0 expires at the
    // first step, and chance 1 leaves the roll to the multiplier.
    effect->setRepeatInterval(dictionaryGetFloat(dictionary, "RepeatInterval", -1));
    effect->setDuration(dictionaryGetFloat(dictionary, "Duration", Effect::DURATION_NONE));
    effect->setChance(dictionaryGetFloat(dictionary, "Chance", 1));
    return effect;
}

std::vector<engine::RefPtr<Effect>> EffectsLoader::createArrayOfEffects(
    const engine::VariantList& list) const {
    std::vector<engine::RefPtr<Effect>> effects;
    effects.reserve(list.size());
    for (const engine::Variant& entry : list) {
        if (!WW_CHECK(entry.isMap(), "an effect entry is not a dictionary")) continue;
        // Entries that fail are skipped, so positions in the result need not match the data: three
        // entries with one unknown class give two effects. The vector takes its own reference to
        // each effect.
        if (Effect* effect = createEffect(entry.asValueMap())) effects.emplace_back(effect);
    }
    return effects;
}

}  // namespace ww
