#pragma once

#include "base/Ref.h"
#include "base/Types.h"

namespace engine {
class Node;
}

namespace ww {

// An aim point handed to weapons, spells and movement: a fixed point or a unit.
class Target : public engine::Ref {
public:
    // In world coordinates.
    virtual engine::Vec2 getPosition() = 0;
    virtual engine::Size getSize() const = 0;
    virtual bool isValid() const = 0;
    // The unit aimed at, or nullptr.
    virtual engine::Node* getNode() const = 0;
};

}  // namespace ww
