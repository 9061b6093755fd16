#pragma once

#include <string>
#include <vector>

#include "combat/Effect.h"
#include "entity/Attribute.h"
#include "entity/Modifier.h"

namespace ww {

// Puts a modifier on an attribute of the unit while the effect runs ("Modifier"). With no
// component named, the attribute is a combat statistic of the unit's effects component, made at
// base 0 when missing; otherwise it is an attribute of the named component, and a unit without
// that component is left alone. Every application adds the modifier once more (a repeating
// effect stacks); decline takes off everything it added.
//
// Data keys: "Component" (""), "Attribute" (required), "Type" and "Value" (the modifier), "Order"
// (Attribute::DEFAULT_ORDER).
class ModifierEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "Modifier";

    static ModifierEffect* create(const std::string& componentName, const std::string& attributeName,
                                  Modifier* modifier, int order = Attribute::DEFAULT_ORDER);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    virtual int getOrder() const { return order_; }
    virtual void setOrder(int order) { order_ = order; }

    // "Value": the modifier's value without its sign.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    const std::string& getComponentName() const { return componentName_; }
    const std::string& getAttributeName() const { return attributeName_; }
    Modifier* getModifier() const { return modifier_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    ModifierEffect(const std::string& componentName, const std::string& attributeName, Modifier* modifier,
                   int order);

    int order_;
    std::string componentName_;
    std::string attributeName_;
    engine::RefPtr<Modifier> modifier_;
    // One entry per application: the attribute the modifier went onto.
    std::vector<engine::RefPtr<Attribute>> applied_;
};

}  // namespace ww
