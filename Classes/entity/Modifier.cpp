/*
 * Turns a data dictionary into a modifier by comparing its Type with the TYPE string of each
 * subclass, so a new kind needs its own branch here.
 */
#include "entity/Modifier.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "entity/MultiplierModifier.h"
#include "entity/SummandModifier.h"

namespace ww {

Modifier* Modifier::create(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count("Type"), "modifier without a Type")) return nullptr;
    std::string type = dictionaryGetString(dictionary, "Type");
    // A missing Value gives 0, a modifier of either kind that adds nothing.
    float value = dictionaryGetFloat(dictionary, "Value", 0);
    if (type == MultiplierModifier::TYPE) return MultiplierModifier::create(value);
    if (type == SummandModifier::TYPE) return SummandModifier::create(value);
    ENGINE_LOG_ERROR("Undefined modifier type: %s", type.c_str());
    return nullptr;
}

}  // namespace ww
