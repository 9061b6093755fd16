#pragma once

#include <string>

#include "base/Variant.h"
#include "entity/BaseComponent.h"

namespace ww {

// Free-form data about an entity ("Name", "Score", "Resources", ...), read by whoever needs it.
class InfoComponent : public BaseComponent {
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
    void toValueMap(engine::VariantMap& dictionary) const;
    engine::VariantMap asValueMap() const { return values_; }

private:
    engine::VariantMap values_;
};

}  // namespace ww
