#pragma once

#include "base/Variant.h"

namespace ww {

// An object that saves itself as a dictionary (energy, static effects, achievements, and the
// equipment and skills components of a saved hero).
class Serializable {
public:
    virtual ~Serializable() = default;

    // Adds this object's keys to `dictionary`; keys it does not own are left alone.
    virtual void toValueMap(engine::VariantMap& dictionary) const = 0;

    engine::VariantMap asValueMap() const;
};

}  // namespace ww
