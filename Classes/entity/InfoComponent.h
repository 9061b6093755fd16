#pragma once

#include <string>

#include "base/Variant.h"
#include "entity/BaseComponent.h"
#include "progression/Serializable.h"

namespace ww {

// Free-form data about an entity ("Name", "Score", "Resources", ...), read by whoever needs it.
// Saved with its entity (a hero saved from its node keeps its "Info").
class InfoComponent : public BaseComponent, public Serializable {
public:
    static constexpr const char* COMPONENT_NAME = "Info";

    static InfoComponent* create();

    // Copies the entries not present yet: the first value given for a key wins.
    void setupWithDictionary(const engine::VariantMap& dictionary) override;

    bool containsValue(const std::string& key) const;
    // The value, or the shared null Variant when absent.
    const engine::Variant& getValue(const std::string& key) const;
    // Sets or replaces.
    void addValue(const engine::Variant& value, const std::string& key);

    // Copies the entries into `dictionary`, keeping the keys it already has.
    void toValueMap(engine::VariantMap& dictionary) const override;

private:
    engine::VariantMap values_;
};

}  // namespace ww
