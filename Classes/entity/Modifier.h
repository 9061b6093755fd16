#pragma once

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

// A change stacked onto an attribute by an effect, an item or a skill. Modifiers are immutable,
// so one object may sit on several attributes at once.
class Modifier : public engine::Ref {
public:
    // From {"Type": "Summand" | "Multiplier", "Value": float (default 0)}. An unknown type is
    // logged ("Undefined modifier type: %s") and gives nullptr.
    static Modifier* create(const engine::VariantMap& dictionary);

    // What this modifier adds to a group of its attribute, given the value entering the group.
    virtual float apply(float input) const = 0;
    // Immutable: the clone is the same object.
    virtual Modifier* clone() { return this; }

    float getValue() const { return value_; }

protected:
    Modifier() = default;
    bool init(float value) {
        value_ = value;
        return true;
    }

private:
    float value_ = 0;
};

}  // namespace ww
