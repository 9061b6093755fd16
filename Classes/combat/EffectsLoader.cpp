#include "combat/EffectsLoader.h"

#include <utility>

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/AutoCastSpellEffect.h"
#include "combat/CastSpellEffect.h"
#include "combat/DamageEffect.h"
#include "combat/GrantSpellEffect.h"
#include "combat/HealEffect.h"
#include "combat/KnockBackEffect.h"
#include "combat/ModifierEffect.h"
#include "combat/PercentageDamageEffect.h"
#include "combat/ProjectileSwitchEffect.h"
#include "combat/RandomSummonEffect.h"
#include "combat/RelativeDamageEffect.h"
#include "combat/RewardChanceEffect.h"
#include "combat/RewardSizeEffect.h"
#include "combat/SpellDamageImprovement.h"
#include "combat/SpellImprovement.h"
#include "combat/SummonEffect.h"
#include "combat/TeamAuraEffect.h"
#include "combat/TimeScaleEffect.h"
#include "combat/WallEffect.h"
#include "combat/WeaponImpactEffect.h"

namespace ww {

EffectsLoader& EffectsLoader::getInstance() {
    static EffectsLoader instance;
    return instance;
}

EffectsLoader::EffectsLoader() {
    registerDefaultEffects();
}

void EffectsLoader::registerDefaultEffects() {
    // The effect classes by data name, in data order.
    const std::pair<const char*, Factory> table[] = {
        {"Damage", DamageEffect::createFromDictionary},
        {"DamagePercent", PercentageDamageEffect::createFromDictionary},
        {"Heal", HealEffect::createFromDictionary},
        {"Modifier", ModifierEffect::createFromDictionary},
        {"WeaponImpact", WeaponImpactEffect::createFromDictionary},
        {"GrantSpell", GrantSpellEffect::createFromDictionary},
        {CastSpellEffect::EFFECT_NAME, CastSpellEffect::createFromDictionary},
        {"AutoCastSpell", AutoCastSpellEffect::createFromDictionary},
        {"KnockBack", KnockBackEffect::createFromDictionary},
        {"ImprovementSpell", SpellImprovement::createFromDictionary},
        {"DamageImprovementSpell", SpellDamageImprovement::createFromDictionary},
        {"TimeScale", TimeScaleEffect::createFromDictionary},
        {"ProjectileSwitch", ProjectileSwitchEffect::createFromDictionary},
        {"WeaponRelativeDamage", RelativeDamageEffect::createFromDictionary},
        {"SpawnWave", SummonEffect::createFromDictionary},
        {"RandomSummon", RandomSummonEffect::createFromDictionary},
        {"TeamAura", TeamAuraEffect::createFromDictionary},
        {"Wall", WallEffect::createFromDictionary},
        {"RewardChance", RewardChanceEffect::createFromDictionary},
        {"RewardSize", RewardSizeEffect::createFromDictionary},
    };
    for (const auto& [name, factory] : table) registerEffectLoader(name, factory);
}

void EffectsLoader::registerEffectLoader(const std::string& name, Factory factory) {
    if (!WW_CHECK(factory, "no factory for effect %s", name.c_str())) return;
    factories_[name] = std::move(factory);
}

Effect* EffectsLoader::createEffect(const engine::VariantMap& dictionary) const {
    const std::string name = dictionaryGetString(dictionary, "Class", "");
    auto found = factories_.find(name);
    if (!WW_CHECK(found != factories_.end(), "unknown effect class \"%s\"", name.c_str())) return nullptr;
    Effect* effect = found->second(dictionary);
    if (!effect) return nullptr;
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
        if (Effect* effect = createEffect(entry.asValueMap())) effects.emplace_back(effect);
    }
    return effects;
}

}  // namespace ww
