#pragma once

#include <string>
#include <unordered_map>

#include "base/Variant.h"

namespace ww {

// Parsed data files by path, kept for the whole run so that each file is read once (a monster
// spawned again costs a dictionary copy, which shares its containers, not a file read).
class ValueCache {
public:
    static ValueCache& getInstance();

    bool containsValue(const std::string& key) const;
    // The key must be present (a missing one is reported and gives the null Variant).
    const engine::Variant& getCachedValue(const std::string& key) const;
    // Adding under an existing key replaces the stored value.
    void addValue(const std::string& key, const engine::Variant& value);
    void addValueMap(const std::string& key, const engine::VariantMap& map) {
        addValue(key, engine::Variant(map));
    }
    void addValueVector(const std::string& key, const engine::VariantList& list) {
        addValue(key, engine::Variant(list));
    }
    void removeCachedValue(const std::string& key);
    void clear() { values_.clear(); }

private:
    ValueCache() = default;
    std::unordered_map<std::string, engine::Variant> values_;
};

}  // namespace ww
