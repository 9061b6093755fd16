#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "combat/CastingDelegate.h"
#include "combat/Effect.h"
#include "combat/WeaponListener.h"
#include "entity/BaseComponent.h"
#include "units/HealthListener.h"
#include "units/MovementListener.h"

namespace ww {

// Switches data-defined permanent effects on and off as the unit starts or stops moving,
// attacking or casting: each state's effects sit on the unit's effects component while it lasts.
// Of "Moving"/"Standing" and of "Attacking"/"NotAttacking" exactly one is on once the first
// notice of each kind arrived. A state without an entry does nothing.
//
// Data: every key is a state name, its value a list of effect descriptions.
//
// Set up after its siblings (it registers with the weapon, casting, movement and health
// components at setup, and starts "Moving" or "Standing" by the current speed). Siblings are
// looked up on every use; removal leaves every registration and takes the state effects off.
class StateHandlerComponent : public BaseComponent,
                              public WeaponListener,
                              public MovementListener,
                              public CastingDelegate,
                              public HealthListener {
public:
    static constexpr const char* COMPONENT_NAME = "StateHandler";
    static constexpr const char* MOVING = "Moving";
    static constexpr const char* STANDING = "Standing";
    static constexpr const char* ATTACKING = "Attacking";
    static constexpr const char* NOT_ATTACKING = "NotAttacking";
    static constexpr const char* CASTING = "Casting";

    static StateHandlerComponent* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onAdd() override;
    void onRemove() override;

    void startState(const std::string& name);
    void stopState(const std::string& name);
    bool isStateActive(const std::string& name) const;

    void onBeginMovement() override;
    void onFinishMovement(bool completed) override;
    void onStartAttack() override;
    void onAttackCompleted(WeaponComponent* weapon, bool finished) override;
    void didStartSpellCasting() override;
    void didFinishSpellCasting() override;
    void onHealthChanged(HealthComponent*, float, float) override {}

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    StateHandlerComponent() = default;
    bool init() override;
    void registerWithSiblings();
    void leaveSiblings();

    std::map<std::string, std::vector<engine::RefPtr<Effect>>> states_;
    std::vector<std::string> active_;
    bool registered_ = false;
};

}  // namespace ww
