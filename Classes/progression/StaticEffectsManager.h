#pragma once

#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "combat/Effect.h"
#include "progression/Serializable.h"

namespace ww {

// Named packs of effects kept between battles, each until its expiry time. Packs keep effect
// descriptions, so every hand-out builds fresh effects. Every change of the pack list posts
// EFFECTS_UPDATED_EVENT (payload: the manager), on which the profile saves the file.
class StaticEffectsManager : public engine::Ref, public Serializable {
public:
    static constexpr const auto& EFFECTS_UPDATED_EVENT = GameEvents::STATIC_EFFECTS_UPDATED;

    struct EffectEntryInfo {
        double expireTime = 0.0;  // seconds since the epoch
        std::string name;
        engine::VariantList effects;  // effect descriptions, as the effects loader reads them
    };

    static StaticEffectsManager* create(const engine::VariantMap& saved = {}) {
        return engine::makeAutoreleased<StaticEffectsManager>(saved);
    }
    bool init(const engine::VariantMap& saved);

    // Replaces every pack by those of a saved dictionary: pack name → { "ExpireTime", "Effects" }.
    void loadFromMap(const engine::VariantMap& saved);
    void toValueMap(engine::VariantMap& dictionary) const override;

    // A positive duration expires that many seconds from now; any other never expires. A pack of
    // the same name is a usage error and is replaced (the new one goes last).
    void addEffects(const std::string& name, const engine::VariantList& effects, double duration);
    // A pack has expired once its time is not later than now.
    void removeExpiredEffects();

    // Sweeps the expired packs, then builds fresh effects from every pack's descriptions, pack by
    // pack in list order. The battle gives them to the hero as permanent effects.
    std::vector<engine::RefPtr<Effect>> getEffects();

    const std::vector<EffectEntryInfo>& getEntries() const { return entries_; }

private:
    void postUpdated();

    std::vector<EffectEntryInfo> entries_;
};

}  // namespace ww
