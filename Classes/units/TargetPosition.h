/*
 * Lets code that takes a Target aim at a place instead of a unit; users must expect a null node.
 */
#pragma once

#include "units/Target.h"

namespace ww {

// A fixed world point: no size, no node, always valid.
class TargetPosition : public Target {
public:
    static TargetPosition* create(const engine::Vec2& position);

    engine::Vec2 getPosition() override { return position_; }
    engine::Size getSize() const override { return {}; }
    bool isValid() const override { return true; }
    engine::Node* getNode() const override { return nullptr; }

private:
    // Gives makeAutoreleased access to the private constructor, so other code goes through create.
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit TargetPosition(const engine::Vec2& position) : position_(position) {}

    engine::Vec2 position_;
};

}  // namespace ww
