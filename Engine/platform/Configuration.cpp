/*
 * Keeps the engine's settings in one map, merging each loaded property list over it key by key and
 * answering lookups with the caller's default when a key is absent.
 */
#include "platform/Configuration.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

Configuration& Configuration::getInstance() {
    static Configuration instance;
    return instance;
}

bool Configuration::loadConfigFile(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(filename)) {
        Log::warning("Configuration file not found: " + filename);
        return false;
    }
    VariantMap loaded = files.getValueMapFromFile(filename);
    if (loaded.empty()) return false;  // damaged or empty: already reported
    auto data = loaded.find("data");
    if (data != loaded.end() && data->second.isMap() && loaded.count("metadata")) {
        // The inner dictionary goes into its own map first, because it lives inside `loaded`,
        // which the next line replaces.
        VariantMap inner = data->second.asValueMap();
        loaded = std::move(inner);
    }
    // Only top-level keys are merged, so a nested dictionary replaces the old one whole.
    for (auto& [key, value] : loaded) values_[key] = std::move(value);
    return true;
}

Variant Configuration::getValue(const std::string& key, const Variant& defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Configuration::setValue(const std::string& key, const Variant& value) {
    values_[key] = value;
}

}  // namespace engine
