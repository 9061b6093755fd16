#pragma once

#include "base/Variant.h"
#include "combat/Effect.h"

namespace ww {

class GameScene;

// Calls in a wave at once ("SpawnWave"): the battle's wave driver spawns the listed entries (the
// driver's own entry format). Outside a battle, or once the driver is gone (after the battle is
// decided), nothing happens.
//
// Data keys: "ArrayEnemy" (a list of wave entries, required).
class SummonEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "SpawnWave";

    static SummonEffect* create(const engine::VariantList& entries);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    // The battle scene among the running scene's children, or nullptr outside a battle.
    static GameScene* findBattleScene();

    Effect* clone() const override;
    void apply() override;

    const engine::VariantList& getEntries() const { return entries_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit SummonEffect(const engine::VariantList& entries);

    engine::VariantList entries_;
};

}  // namespace ww
