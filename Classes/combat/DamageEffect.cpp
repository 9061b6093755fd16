/*
 * Turns a plain damage value into a hit on a unit's health. The amount passes through a fixed
 * chain in apply: additive bonuses, critical strike, armour and resistance penetration, then
 * either an instant kill or harm, followed by lifesteal, the critical marker and the slowdown. The
 * attacker's attributes serve as calculators: ownerValue writes a base into one and reads the
 * modified result back. The estimate for menus goes through the same attributes but stops at the
 * general and typed bonuses.
 */
#include "combat/DamageEffect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Collections.h"
#include "app/Random.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "entity/Prefab.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"

namespace ww {

namespace {

const std::string DAMAGE_ATTRIBUTE = "Damage";
// Made once: several are too long for the short-string buffer, and every hit looks them up.
const std::string CRITICAL_CHANCE_ATTRIBUTE = "CriticalChance";
const std::string CRITICAL_MULTIPLIER_ATTRIBUTE = "CriticalMultiplier";
const std::string ARMOR_IGNORE_ATTRIBUTE = "ArmorIgnore";
const std::string RESISTANCE_IGNORE_ATTRIBUTE = "ResistanceIgnore";
const std::string DENYING_HEALTH_ATTRIBUTE = "DenyingHealth";

// "Damage" + the type's name ("DamageFire"), made once per type.
const std::string& typedDamageAttribute(DamageType type) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (DamageType each : getAllDamageTypes())
            all.push_back(DAMAGE_ATTRIBUTE + getNameForDamageType(each));
        return all;
    }();
    const auto index = static_cast<std::size_t>(type);
    // A type outside the table shares the last name, the one made from Undefined.
    return index < names.size() ? names[index] : names.back();
}

}  // namespace

DamageEffect::DamageEffect(float value, DamageType type) : Effect(EFFECT_NAME), value_(value), type_(type) {
    WW_CHECK(value > 0, "damage value %g is not above 0", value);
}

DamageEffect* DamageEffect::create(float value, DamageType type) {
    return engine::makeAutoreleased<DamageEffect>(value, type);
}

Effect* DamageEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    // A missing "Type" means physical damage, while a name that is present but unknown becomes
    // Undefined.
    DamageEffect* effect = create(dictionaryGetFloat(dictionary, "Value", 0),
                                  getDamageTypeForName(dictionaryGetString(dictionary, "Type", "Physical")));
    effect->armorIgnore_ = dictionaryGetFloat(dictionary, "ArmorIgnore", 0);
    effect->resistanceIgnore_ = dictionaryGetFloat(dictionary, "ResistanceIgnore", 0);
    effect->lifesteal_ = dictionaryGetFloat(dictionary, "Lifesteal", 0);
    return effect;
}

engine::Variant DamageEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Value") return value_ * getMultiplier();
    if (key == "Type") return getNameForDamageType(type_);
    return Effect::getDescriptionValueForKey(key);
}

Effect* DamageEffect::clone() const {
    // The multiplier is folded into the value and the copy starts at multiplier 1, so it is not
    // applied twice: 10 at 1.5 becomes 15 at 1.
    auto* copy = engine::makeAutoreleased<DamageEffect>(value_ * getMultiplier(), type_);
    copyBaseTo(*copy);
    copy->armorIgnore_ = armorIgnore_;
    copy->resistanceIgnore_ = resistanceIgnore_;
    copy->lifesteal_ = lifesteal_;
    return copy;
}

float DamageEffect::ownerValue(EffectsComponent* owner, const std::string& name, float value) {
    Attribute* attribute = owner ? owner->getAttribute(name) : nullptr;
    if (!attribute) return value;
    // The base stays changed after the call. Attributes are shared by the attacker's effects, so a
    // value left by an earlier hit means nothing to the next one, and each use has to set its own
    // base before reading.
    attribute->setBaseValue(value);
    return attribute->getValue();
}

float DamageEffect::ownerValue(EffectsComponent* owner, const char* name, float value) {
    return ownerValue(owner, std::string(name), value);
}

float DamageEffect::bonusDamage(EffectsComponent* owner, const HealthComponent* target) const {
    // Each bonus is computed from the plain value and the three add up.
    const float d = value_;
    const float general = ownerValue(owner, DAMAGE_ATTRIBUTE, d);
    const float typed = ownerValue(owner, typedDamageAttribute(type_), d);
    float perUnitType = d;
    if (owner && target) {
        for (const std::string& unitType : target->getUnitTypes()) {
            const std::string name = DAMAGE_ATTRIBUTE + unitType;
            // Only the first unit type with a matching attribute counts; bonuses against several
            // types of one target do not add up.
            if (owner->getAttribute(name)) {
                perUnitType = ownerValue(owner, name, d);
                break;
            }
        }
    }
    // With a plain value of 10 and results of 12, 15 and 13 the sum is 10 + 2 + 5 + 3 = 20. A
    // missing attribute returns the plain value and so adds 0.
    return d + (general - d) + (typed - d) + (perUnitType - d);
}

// There is no target here, so unit type bonuses, critical strikes and penetration are left out,
// and the multiplier is not applied either.
float DamageEffect::getEstemidatedDamage() const {
    EffectsComponent* owner = findComponent<EffectsComponent>(getOwner());
    if (!owner) return value_;
    const float d = value_;
    return d + (ownerValue(owner, DAMAGE_ATTRIBUTE, d) - d) +
           (ownerValue(owner, typedDamageAttribute(type_), d) - d);
}

void DamageEffect::apply() {
    engine::Node* target = getTarget();
    HealthComponent* health = findComponent<HealthComponent>(target);
    if (!health) return;
    // The hit can kill the unit and drop it from the scene, yet the marker and the slowdown still
    // use it afterwards, so both objects are held until the end.
    engine::RefPtr<engine::Node> keepTarget(target);
    engine::RefPtr<HealthComponent> keepHealth(health);

    engine::Node* ownerNode = getOwner();
    float amount = value_;
    bool critical = false;
    bool instantKill = false;
    if (ownerNode) {
        EffectsComponent* owner = findComponent<EffectsComponent>(ownerNode);
        amount = bonusDamage(owner, health);

        Attribute* criticalChance = owner ? owner->getAttribute(CRITICAL_CHANCE_ATTRIBUTE) : nullptr;
        if (criticalChance && ww::frand() < criticalChance->getValue()) {
            critical = true;
            Attribute* multiplier =
                owner->getOrCreateAttribute(CRITICAL_MULTIPLIER_ATTRIBUTE, CRITICAL_MULTIPLIER);
            // The creation default counts only when the attribute is new, so the base is set again
            // for one that already existed. Modifiers then act on the base of 2.
            multiplier->setBaseValue(CRITICAL_MULTIPLIER);
            amount *= multiplier->getValue();
        }

        const float armorIgnore =
            std::clamp(ownerValue(owner, ARMOR_IGNORE_ATTRIBUTE, armorIgnore_), 0.f, 1.f);
        // The ignored share of armour is added on top of the amount: 20 against armour 8 with a
        // share of 0.5 becomes 24.
        amount += health->getArmor() * armorIgnore;

        float resistanceIgnore = ownerValue(owner, RESISTANCE_IGNORE_ATTRIBUTE, resistanceIgnore_);
        // Resistance is in percent and the ignored share is a fraction. The share cannot exceed
        // what the target has, and the clamp keeps the divisor at 0.01 or more. Ignoring 0.5
        // against resistance 20 gives 0.2, so 100 becomes 100 / 0.8 = 125, which a 20% reduction
        // brings back to 100. Negative resistance ends up as a share of 0.
        resistanceIgnore = std::min(resistanceIgnore, health->getResistance() / 100);
        resistanceIgnore = std::clamp(resistanceIgnore, 0.f, MAX_RESISTANCE_IGNORE);
        amount /= 1 - resistanceIgnore;

        if (!health->hasUnitType(BOSS_UNIT_TYPE)) {
            Attribute* denying = owner ? owner->getAttribute(DENYING_HEALTH_ATTRIBUTE) : nullptr;
            const float maxHealth = health->getMaxHealth();
            // The attribute is compared with the remaining share of health: at 0.2, a unit with 15
            // of 100 qualifies and one with 25 does not. The check on the maximum avoids a
            // division by zero.
            if (denying && maxHealth > 0 && denying->getValue() > health->getHealth() / maxHealth)
                instantKill = ww::frand() < INSTANT_KILL_CHANCE;
        }
    }

    if (instantKill) {
        // This path goes around harm, so the computed amount is not used and no lifesteal is paid.
        health->setHealth(-1);
    } else {
        // Lifesteal works from what harm returns, not from the amount sent in.
        const float dealt = health->harm(type_, amount * getMultiplier());
        // The attacker is looked up again: the hit may have ended it (a reflected death).
        if (lifesteal_ > 0) {
            if (HealthComponent* ownerHealth = findComponent<HealthComponent>(getOwner()))
                ownerHealth->heal(dealt * lifesteal_);
        }
    }
    if (critical || instantKill) showCriticalMarker(target);
    // The hit staggers a walking target: it eases back to its speed.
    if (MovementComponent* movement = findComponent<MovementComponent>(target))
        movement->setCurrentSpeed(movement->getCurrentSpeed() * HIT_SLOWDOWN);
}

void DamageEffect::showCriticalMarker(engine::Node* target) {
    engine::Node* parent = target->getParent();
    if (!WW_CHECK(parent, "critical hit on a unit without a parent")) return;
    Prefab* prefab = Prefab::createWithContentsOfFile(CRITICAL_DAMAGE_PREFAB);
    engine::Node* marker = prefab ? prefab->instantiate() : nullptr;
    if (!WW_CHECK(marker, "no critical hit marker %s", CRITICAL_DAMAGE_PREFAB)) return;
    const engine::Rect box = target->getBoundingBox();
    // Top centre of the target's box. The marker is a sibling of the target, so it does not
    // disappear together with it.
    marker->setPosition(box.getMidX(), box.getMaxY());
    parent->addChild(marker);
}

}  // namespace ww
