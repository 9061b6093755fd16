/*
 * Builds an autoreleased multiplier, so whoever keeps it must retain it.
 */
#include "entity/MultiplierModifier.h"

namespace ww {

MultiplierModifier* MultiplierModifier::create(float value) {
    return engine::makeAutoreleased<MultiplierModifier>(value);
}

}  // namespace ww
