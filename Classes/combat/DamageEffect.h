#pragma once

#include "combat/DamageType.h"
#include "combat/Effect.h"

namespace ww {

class EffectsComponent;
class HealthComponent;

// Typed damage. The amount is raised by the attacker's statistics (general, per damage type and
// per unit type bonuses, critical strike, armour and resistance penetration, a chance to finish
// off a weakened unit) and then taken by the target's HealthComponent::harm, which applies dodge,
// armour and resistance. Without an attacker (it died before the hit landed) the plain value is
// dealt. The attacker's statistics are read from its effects component at each hit.
//
// Data keys ("Damage"): "Value" (0; must be above 0), "ArmorIgnore" (0), "ResistanceIgnore" (0),
// "Lifesteal" (0, a fraction of the damage dealt healed to the attacker), "Type" ("Physical").
class DamageEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "Damage";
    static constexpr const char* CRITICAL_DAMAGE_PREFAB = "Custom Prefabs/CriticalDamage.plist";
    static constexpr float CRITICAL_MULTIPLIER = 2;
    static constexpr float INSTANT_KILL_CHANCE = 0.05f;
    static constexpr float MAX_RESISTANCE_IGNORE = 0.99f;
    static constexpr const char* BOSS_UNIT_TYPE = "Boss";
    // A hit leaves a walking target this share of its current speed.
    static constexpr float HIT_SLOWDOWN = 0.5f;

    // A value not above 0 is reported; the effect is still made.
    static DamageEffect* create(float value, DamageType type);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    virtual float getArmorIgnore() const { return armorIgnore_; }
    virtual void setArmorIgnore(float share) { armorIgnore_ = share; }
    virtual float getResistanceIgnore() const { return resistanceIgnore_; }
    virtual void setResistanceIgnore(float share) { resistanceIgnore_ = share; }
    virtual float getLifestealPercent() const { return lifesteal_; }
    virtual void setLifestealPercent(float share) { lifesteal_ = share; }

    // "Value" (value x multiplier), "Type", then the base keys.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    // The value of the clone is this one's value x multiplier.
    Effect* clone() const override;
    void apply() override;

    // The damage shown in menus: the value with the attacker's general and type bonuses.
    float getEstemidatedDamage() const;
    float getDamageValue() const { return value_; }
    // Spell damage improvements put their improved amount on a clone.
    void setDamageValue(float value) { value_ = value; }
    DamageType getDamageType() const { return type_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    DamageEffect(float value, DamageType type);

    // The attacker's statistic `name` for the plain value `value`: the attribute's value with its
    // base set to `value`, or `value` when the attacker has no such statistic.
    static float ownerValue(EffectsComponent* owner, const char* name, float value);
    static float ownerValue(EffectsComponent* owner, const std::string& name, float value);
    float bonusDamage(EffectsComponent* owner, const HealthComponent* target) const;
    static void showCriticalMarker(engine::Node* target);

    float armorIgnore_ = 0;
    float resistanceIgnore_ = 0;
    float lifesteal_ = 0;
    float value_;
    DamageType type_;
};

}  // namespace ww
