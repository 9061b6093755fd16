/*
 * Builds an autoreleased summand, so whoever keeps it must retain it.
 */
#include "entity/SummandModifier.h"

namespace ww {

SummandModifier* SummandModifier::create(float value) {
    return engine::makeAutoreleased<SummandModifier>(value);
}

}  // namespace ww
