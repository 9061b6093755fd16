/*
 * Makes an autoreleased target for one fixed point in the world.
 */
#include "units/TargetPosition.h"

namespace ww {

TargetPosition* TargetPosition::create(const engine::Vec2& position) {
    return engine::makeAutoreleased<TargetPosition>(position);
}

}  // namespace ww
