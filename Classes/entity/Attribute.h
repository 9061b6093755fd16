#pragma once

#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "base/Ref.h"
#include "entity/Modifier.h"

namespace ww {

// A named number of a component (speed, armour, attack speed...) that effects, equipment and
// skills change through modifiers without touching the component.
//
// Modifiers sit in ordered groups. Each group starts from the value g entering it and adds
// modifier.apply(g) for each of its modifiers, so inside a group multipliers add up and between
// groups they compound. The result is clamped to [min, max] (either way round) and cached until
// the next change.
class Attribute : public engine::Ref {
public:
    static constexpr int PRE_ORDER = 0;
    static constexpr int DEFAULT_ORDER = 1;

    // Called with (old, new) after every change, even one that leaves the number as it was.
    using ValueChangedCallback = std::function<void(float oldValue, float newValue)>;

    static Attribute* create(float baseValue);

    float getValue() const;
    float getBaseValue() const { return baseValue_; }
    void setBaseValue(float value);

    // Appends to the group of `order`, creating it when new; the attribute holds a reference.
    void addModifier(Modifier* modifier, int order = DEFAULT_ORDER);
    // Removes the first occurrence of that very object, lowest group first; an emptied group goes.
    void removeModifier(Modifier* modifier);

    bool containsOrder(int order) const { return groups_.count(order) != 0; }
    void addNewOrder(int order) { groups_[order]; }
    // Drops the group with its modifiers.
    void removeOrder(int order);
    // Ascending.
    std::vector<int> getOrders() const;

    // Bounds may be set either way round. Setting them alone does not recompute the value.
    float getMinValue() const { return minValue_; }
    void setMinValue(float value) { minValue_ = value; }
    float getMaxValue() const { return maxValue_; }
    void setMaxValue(float value) { maxValue_ = value; }

    void setValueChangedCallback(ValueChangedCallback callback) {
        valueChangedCallback_ = std::move(callback);
    }
    // Marks the value stale and tells the callback, when there is one, (old, current).
    void valueChanged(float oldValue);

    // Attributes are shared, not copied.
    Attribute* clone() { return this; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Attribute() = default;
    bool init(float baseValue) {
        baseValue_ = baseValue;
        return true;
    }
    float computeValue() const;

    float baseValue_ = 0;
    // Ordered by group; each group keeps its modifiers in the order they were added.
    std::map<int, std::vector<engine::RefPtr<Modifier>>> groups_;
    float minValue_ = -std::numeric_limits<float>::infinity();
    float maxValue_ = std::numeric_limits<float>::infinity();
    mutable float cachedValue_ = 0;
    mutable bool dirty_ = true;
    ValueChangedCallback valueChangedCallback_;
};

}  // namespace ww
