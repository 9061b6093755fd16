#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/CastingDelegate.h"
#include "combat/Effect.h"
#include "combat/Spell.h"
#include "entity/Attribute.h"
#include "entity/BaseComponent.h"
#include "entity/ListenersHolder.h"
#include "entity/Modifier.h"
#include "units/AnimationListener.h"
#include "units/Target.h"

namespace ww {

class Projectile;

// A unit's spells: recharges them every frame ("RechargeSpeed" x dt), casts one at a time (with
// the spell's casting animation on the casting track when the unit has it, firing at its keyed
// event; at once otherwise) and adds per-spell improvements to what it launches.
//
// Data keys: "Spells" (optional list of {"Level" (1), "Info" (spell file) or the spell's own keys}).
//
// Call order: castSpell -> delegates' didStartSpellCasting -> (animation) -> one projectile per
// still-valid target -> didFinishSpellCasting. A spell without animation does all of it inside
// castSpell. A second cast while casting is ignored. A delegate may cast again from inside
// didFinishSpellCasting; charge listeners may add or remove spells during the update (it walks a
// held snapshot). Delegates are not owned. Leaving the scene ends the animation listening.
class CastingComponent : public BaseComponent,
                         public AnimationListener,
                         public ListenersHolder<CastingDelegate> {
public:
    static constexpr const char* COMPONENT_NAME = "Casting";
    static constexpr const char* NOT_OWNED_MESSAGE = "Can't cast spell as it not owns it";

    static CastingComponent* create();
    ~CastingComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;
    void onExit() override;
    void onRemove() override;
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

    void addSpell(Spell* spell);
    void removeSpell(Spell* spell);
    Spell* getSpell(const std::string& name) const;
    const std::vector<engine::RefPtr<Spell>>& getAllSpells() const { return spells_; }
    bool ownsSpell(const Spell* spell) const;

    void castSpell(Spell* spell, Target* target);
    void castSpell(Spell* spell, const std::vector<engine::RefPtr<Target>>& targets);
    void finishSpellCasting();
    bool isCasting() const { return currentSpell_ != nullptr; }
    Spell* getCurrentSpell() const { return currentSpell_.get(); }

    // Builds, arms and launches the spell's projectile at one target, from the unit: team,
    // improvements, damage improvements, the level's overrides. nullptr when nothing was launched.
    Projectile* launchSpellProjectile(Spell* spell, Target* target);
    // The same launch from any caster node, carrying exactly `effects`: the projectile takes the
    // caster's team, the level's overrides and goes into the caster's parent. nullptr when nothing
    // was launched (no projectile, or a caster outside the scene graph).
    static Projectile* launchSpellProjectile(Spell* spell, Target* target, engine::Node* caster,
                                             const std::vector<engine::RefPtr<Effect>>& effects);

    void addImprovementForSpell(Effect* effect, const std::string& name);
    void removeImprovementForSpell(Effect* effect, const std::string& name);
    void addDamageImprovementForSpell(Modifier* modifier, const std::string& name);
    void removeDamageImprovementForSpell(Modifier* modifier, const std::string& name);
    Attribute* getDamageImprovement(const std::string& name) const;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    CastingComponent() = default;
    bool init() override;

    void doCast();
    void stopListeningToAnimation();
    std::vector<engine::RefPtr<Effect>> impactsFor(Spell* spell) const;

    std::vector<engine::RefPtr<Spell>> spells_;
    std::map<std::string, std::vector<engine::RefPtr<Effect>>> improvements_;
    std::map<std::string, engine::RefPtr<Attribute>> damageImprovements_;
    engine::RefPtr<Spell> currentSpell_;
    std::vector<engine::RefPtr<Target>> targets_;
    std::string listenedAnimation_;
    bool fired_ = false;
};

}  // namespace ww
