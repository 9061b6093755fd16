/*
 * Computes a number from a base value and ordered groups of modifiers, and caches it. The methods
 * that edit the base or the modifiers read the old value first and end in valueChanged, which
 * marks the cache stale. Without a callback the new value is not computed until the next getValue.
 */
#include "entity/Attribute.h"

#include <algorithm>

namespace ww {

Attribute* Attribute::create(float baseValue) {
    return engine::makeAutoreleased<Attribute>(baseValue);
}

float Attribute::computeValue() const {
    float value = baseValue_;
    for (const auto& [order, modifiers] : groups_) {
        // With base 100, two modifiers in group 1 that each return half of what enters give 100 +
        // 50 + 50 = 200; a third such modifier in group 2 sees 200 and gives 300.
        const float entering = value;
        float sum = entering;
        for (const auto& modifier : modifiers) sum += modifier->apply(entering);
        value = sum;
    }
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    // Written so that NaN falls through to hi.
    if (value < lo) return lo;
    if (value < hi) return value;
    return hi;
}

float Attribute::getValue() const {
    if (dirty_) {
        cachedValue_ = computeValue();
        dirty_ = false;
    }
    return cachedValue_;
}

void Attribute::setBaseValue(float value) {
    // Must come before the assignment: with a stale cache, getValue would compute the "old" value
    // from the new base.
    const float old = getValue();
    baseValue_ = value;
    valueChanged(old);
}

void Attribute::addModifier(Modifier* modifier, int order) {
    if (!modifier) return;
    const float old = getValue();
    groups_[order].emplace_back(modifier);
    valueChanged(old);
}

void Attribute::removeModifier(Modifier* modifier) {
    const float old = getValue();
    for (auto group = groups_.begin(); group != groups_.end(); ++group) {
        auto& modifiers = group->second;
        auto found = std::find(modifiers.begin(), modifiers.end(), modifier);
        if (found == modifiers.end()) continue;
        modifiers.erase(found);
        // Erasing the group invalidates the loop's iterator, so the break has to follow before it
        // is advanced.
        if (modifiers.empty()) groups_.erase(group);
        break;
    }
    valueChanged(old);
}

void Attribute::removeOrder(int order) {
    auto group = groups_.find(order);
    if (group == groups_.end()) return;
    const float old = getValue();
    groups_.erase(group);
    valueChanged(old);
}

std::vector<int> Attribute::getOrders() const {
    std::vector<int> orders;
    for (const auto& entry : groups_) orders.push_back(entry.first);
    return orders;
}

void Attribute::valueChanged(float oldValue) {
    dirty_ = true;
    if (!valueChangedCallback_) return;
    // A copy, so that a callback that replaces or clears itself is not destroyed while it runs.
    ValueChangedCallback callback = valueChangedCallback_;
    callback(oldValue, getValue());
}

}  // namespace ww
