/*
 * Puts one modifier object on an attribute that is looked up when the effect is applied, and takes
 * it off again on decline. The list applied_ ties the two together: it records the attribute used
 * by each application, so decline() needs no second lookup and still works when the target or its
 * components have changed since.
 */
#include "combat/ModifierEffect.h"

#include <cmath>

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "scene/Node.h"

namespace ww {

// The effect name joins all three parts: component "Weapon" and attribute "Damage" give
// "ModifierWeaponDamage", while an empty component gives "ModifierDamage".
ModifierEffect::ModifierEffect(const std::string& componentName, const std::string& attributeName,
                               Modifier* modifier, int order)
    : Effect(std::string(EFFECT_NAME) + componentName + attributeName),
      order_(order),
      componentName_(componentName),
      attributeName_(attributeName),
      modifier_(modifier) {}

ModifierEffect* ModifierEffect::create(const std::string& componentName, const std::string& attributeName,
                                       Modifier* modifier, int order) {
    if (!WW_CHECK(modifier, "modifier effect without a modifier")) return nullptr;
    return engine::makeAutoreleased<ModifierEffect>(componentName, attributeName, modifier, order);
}

Effect* ModifierEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count("Attribute"), "Modifier effect without Attribute")) return nullptr;
    Modifier* modifier = Modifier::create(dictionary);
    if (!modifier) return nullptr;
    return create(dictionaryGetString(dictionary, "Component", ""),
                  dictionaryGetString(dictionary, "Attribute"), modifier,
                  dictionaryGetInt(dictionary, "Order", Attribute::DEFAULT_ORDER));
}

engine::Variant ModifierEffect::getDescriptionValueForKey(const std::string& key) const {
    // A modifier of -0.25 reads as 0.25, so the description text has to say whether it raises or
    // lowers.
    if (key == "Value") return std::fabs(modifier_->getValue());
    return Effect::getDescriptionValueForKey(key);
}

Effect* ModifierEffect::clone() const {
    // The modifier is cloned as well, so each effect adds and removes its own object. The copy
    // starts with an empty applied_ list.
    ModifierEffect* copy = create(componentName_, attributeName_, modifier_->clone(), order_);
    copyBaseTo(*copy);
    return copy;
}

void ModifierEffect::apply() {
    engine::Node* target = getTarget();
    Attribute* attribute = nullptr;
    if (componentName_.empty()) {
        EffectsComponent* effects = findComponent<EffectsComponent>(target);
        if (!effects) return;
        // Only this branch makes a missing attribute; on a named component a missing one is
        // reported and nothing is applied.
        attribute = effects->getOrCreateAttribute(attributeName_);
    } else {
        auto* component =
            target ? dynamic_cast<BaseComponent*>(target->getComponent(componentName_)) : nullptr;
        if (!component) return;
        attribute = component->getAttribute(attributeName_);
        if (!WW_CHECK(attribute, "%s has no attribute %s", componentName_.c_str(), attributeName_.c_str()))
            return;
    }
    // Three applications leave three entries here, and decline() then calls removeModifier() three
    // times.
    applied_.emplace_back(attribute);
    attribute->addModifier(modifier_, order_);
}

void ModifierEffect::decline() {
    std::vector<engine::RefPtr<Attribute>> applied;
    // Emptying the member first means a second or nested decline finds nothing to remove, while
    // the local list keeps the attributes alive through the loop.
    applied.swap(applied_);
    for (const engine::RefPtr<Attribute>& attribute : applied) attribute->removeModifier(modifier_);
}

}  // namespace ww
