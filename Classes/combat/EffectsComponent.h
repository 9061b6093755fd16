#pragma once

#include <vector>

#include "combat/Effect.h"
#include "entity/BaseComponent.h"

namespace ww {

// The effects running on one unit: permanent effects (items, skills, troops, states; they repeat
// but never expire) and duration effects (hits, spells). Every entity has one. Its attributes are
// where the unit's combat statistics live, created on demand ("Damage", "Damage" + a damage type
// or a unit type, "CriticalChance", "CriticalMultiplier", "ArmorIgnore", "ResistanceIgnore",
// "DenyingHealth").
//
// Re-entrancy: effects may add or remove effects (their own too) and kill the unit from inside
// their apply/decline; the lists are walked over held snapshots. Leaving the scene, removal and
// destruction stop every effect, so no effect outlives its unit.
class EffectsComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Effects";

    static EffectsComponent* create();
    ~EffectsComponent() override;

    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;
    void onExit() override;
    void onRemove() override;

    // The same effect (identity and name) already running is lengthened to the new one's duration
    // and the new one dropped; otherwise the new one starts on the owner and is kept.
    void addDurationEffect(Effect* effect);
    // Nothing when the same effect is already permanent.
    void addPermanentEffect(Effect* effect);
    void addPermanentEffects(const std::vector<engine::RefPtr<Effect>>& effects);
    // The effect itself, or else the first that is the same; stopped and dropped.
    void removeDurationEffect(Effect* effect);
    void removePermanentEffect(Effect* effect);
    void removePermanentEffects(const std::vector<engine::RefPtr<Effect>>& effects);
    void removeAllDurationEffects();
    void removeAllPermanentEffects();

    const std::vector<engine::RefPtr<Effect>>& getDurationEffects() const { return durationEffects_; }
    const std::vector<engine::RefPtr<Effect>>& getPermanentEffects() const { return permanentEffects_; }

    // The named statistic, registered at `baseValue` when missing.
    Attribute* getOrCreateAttribute(const std::string& name, float baseValue = 0);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    EffectsComponent() = default;

    using Effects = std::vector<engine::RefPtr<Effect>>;
    static Effects::iterator findSame(Effects& effects, const Effect& effect);
    static bool contains(const Effects& effects, const Effect* effect);
    void stopAll();

    Effects permanentEffects_;
    Effects durationEffects_;
    Effects walk_;  // the snapshot of the list being stepped (reused)
};

}  // namespace ww
