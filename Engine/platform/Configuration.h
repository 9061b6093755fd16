#pragma once

#include <string>

#include "base/Variant.h"

namespace engine {

// The engine configuration store: values merged from configuration property lists ("config.plist").
class Configuration {
public:
    static Configuration& getInstance();

    // Merges the file's dictionary over the current values (later files win). A file laid out as
    // { "metadata": {...}, "data": {...} } contributes its "data" dictionary. False (with a log
    // line) when the file is missing or damaged; the store is then unchanged.
    bool loadConfigFile(const std::string& filename);

    Variant getValue(const std::string& key, const Variant& defaultValue = Variant()) const;
    void setValue(const std::string& key, const Variant& value);
    const VariantMap& getValues() const { return values_; }
    void clear() { values_.clear(); }

private:
    Configuration() = default;
    VariantMap values_;
};

}  // namespace engine
