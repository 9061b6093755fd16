/*
 * Keeps Variants by string key in one map shared by the whole program.
 */
#include "app/ValueCache.h"

#include "base/Log.h"

namespace ww {

ValueCache& ValueCache::getInstance() {
    static ValueCache instance;
    return instance;
}

bool ValueCache::containsValue(const std::string& key) const {
    return values_.count(key) != 0;
}

// Returns a reference into the map: copy the value if the key may be replaced, removed or cleared
// while it is in use.
const engine::Variant& ValueCache::getCachedValue(const std::string& key) const {
    auto it = values_.find(key);
    if (!WW_CHECK(it != values_.end(), "nothing cached under %s", key.c_str())) return engine::Variant::Null;
    return it->second;
}

void ValueCache::addValue(const std::string& key, const engine::Variant& value) {
    values_[key] = value;
}

void ValueCache::removeCachedValue(const std::string& key) {
    values_.erase(key);
}

}  // namespace ww
