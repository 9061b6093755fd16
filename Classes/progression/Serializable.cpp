/*
 * Gives callers a fresh dictionary holding only this object's keys.
 */
#include "progression/Serializable.h"

namespace ww {

engine::VariantMap Serializable::asValueMap() const {
    engine::VariantMap dictionary;
    toValueMap(dictionary);
    return dictionary;
}

}  // namespace ww
