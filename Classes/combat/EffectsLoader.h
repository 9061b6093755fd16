#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Variant.h"
#include "combat/Effect.h"

namespace ww {

// Builds effects from their dictionaries: the factory table by "Class", then the keys every effect
// has ("RepeatInterval" -1, "Duration" 0, "Chance" 1). Filled with the game's table on first use.
class EffectsLoader {
public:
    // Returns a new, autoreleased effect, or nullptr on bad data (reported by the factory).
    using Factory = std::function<Effect*(const engine::VariantMap& dictionary)>;

    static EffectsLoader& getInstance();

    // Replaces an earlier factory of that name.
    void registerEffectLoader(const std::string& name, Factory factory);
    bool hasEffectLoader(const std::string& name) const { return factories_.count(name) != 0; }
    // nullptr for a missing or unknown "Class" (reported).
    Effect* createEffect(const engine::VariantMap& dictionary) const;
    // One effect per entry, in order; entries that make none are left out.
    std::vector<engine::RefPtr<Effect>> createArrayOfEffects(const engine::VariantList& list) const;

private:
    EffectsLoader();
    void registerDefaultEffects();

    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace ww
