/*
 * Drives a unit's state handler through walking, attacking and casting, and checks which states
 * are active and how much armour their effects add. The fixture builds one unit with health,
 * effects, movement, weapon and casting components, then gives the handler a dictionary with a
 * different armour value per state. The armour read back from the health component is therefore a
 * sum that tells which effects are on. Walking and stopping go through the movement component,
 * while attacks and casts are signalled by calling the handler's callbacks directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/combat/CombatTestSupport.h"
#include "combat/CastingComponent.h"
#include "combat/EffectsComponent.h"
#include "combat/WeaponComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/StateHandlerComponent.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Wraps one armour modifier in the list form a state entry takes. The amounts add up, so
// overlapping states can be told apart by their total: 5 + 7 = 12, 2 + 7 = 9, 2 + 11 = 13.
VariantList armor(float amount) {
    return VariantList{VariantMap{{"Class", "Modifier"},
                                  {"Component", "Health"},
                                  {"Attribute", "Armor"},
                                  {"Type", "Summand"},
                                  {"Value", amount}}};
}

class StateHandlerTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        unit = combattest::makeSkeleton(combattest::SHOOTER_JSON, "shooter");
        unit->addComponent(HealthComponent::create(100));
        unit->addComponent(EffectsComponent::create());
        movement = MovementComponent::create(100);
        unit->addComponent(movement);
        weapon = WeaponComponent::create();
        unit->addComponent(weapon);
        casting = CastingComponent::create();
        unit->addComponent(casting);
        handler = StateHandlerComponent::create();
        unit->addComponent(handler);
        // NotAttacking has no entry here, so it can be active without adding armour or an effect.
        handler->setupWithDictionary(
            {{"Standing", armor(2)}, {"Moving", armor(5)}, {"Attacking", armor(7)}, {"Casting", armor(11)}});
        scene->addChild(unit);
    }
    float armorValue() const { return findComponent<HealthComponent>(unit)->getArmor(); }
    // Names come out in the order of the list below, not in the order the states began, so
    // expected vectors must follow that order.
    std::vector<std::string> active() const {
        std::vector<std::string> names;
        for (const char* name : {"Moving", "Standing", "Attacking", "NotAttacking", "Casting"})
            if (handler->isStateActive(name)) names.emplace_back(name);
        return names;
    }

public:
    // Public because the step lambdas reach these through a StateHandlerTest reference, which
    // protected access would refuse from the derived test class.
    engine::SkeletonAnimation* unit = nullptr;
    MovementComponent* movement = nullptr;
    WeaponComponent* weapon = nullptr;
    CastingComponent* casting = nullptr;
    StateHandlerComponent* handler = nullptr;
};

// Moving and standing, attacking and not, exclude each other; the state's effects are on exactly
// while it lasts, and the same effects come off by identity.
TEST_F(StateHandlerTest, StatesExcludeEachOtherAndCarryTheirEffects) {
    EXPECT_EQ(active(), std::vector<std::string>{"Standing"});  // set up standing still
    EXPECT_FLOAT_EQ(armorValue(), 2);
    struct Step {
        const char* what;
        std::function<void(StateHandlerTest&)> act;
        std::vector<std::string> states;
        float armor;
    };
    // The steps run on one unit and build on each other, so their order matters: stopping during
    // the attack swaps 5 for 2 and turns 12 into 9.
    const Step steps[] = {
        {"walk",
         [](StateHandlerTest& t) {
             t.movement->moveInDirection({-1, 0});
         },
         {"Moving"},
         5},
        {"attack", [](StateHandlerTest& t) { t.handler->onStartAttack(); }, {"Moving", "Attacking"}, 12},
        {"stop", [](StateHandlerTest& t) { t.movement->stopMovement(true); }, {"Standing", "Attacking"}, 9},
        {"attack ends",
         [](StateHandlerTest& t) { t.handler->onAttackCompleted(t.weapon, true); },
         {"Standing", "NotAttacking"},
         2},
        {"cycle",
         [](StateHandlerTest& t) { t.handler->onAttackCompleted(t.weapon, false); },
         {"Standing", "NotAttacking"},
         2},
        {"cast",
         [](StateHandlerTest& t) { t.handler->didStartSpellCasting(); },
         {"Standing", "NotAttacking", "Casting"},
         13},
        {"cast ends",
         [](StateHandlerTest& t) { t.handler->didFinishSpellCasting(); },
         {"Standing", "NotAttacking"},
         2},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(active(), step.states) << step.what;
        EXPECT_FLOAT_EQ(armorValue(), step.armor) << step.what;
        // One permanent effect is expected per state that has an entry. After "cast" three states
        // are active but NotAttacking brings none, so two effects remain.
        EXPECT_EQ(findComponent<EffectsComponent>(unit)->getPermanentEffects().size(),
                  step.states.size() - (handler->isStateActive("NotAttacking") ? 1 : 0))
            << step.what;
    }
}

// Removal leaves the siblings and takes the state effects off.
TEST_F(StateHandlerTest, RemovalLeavesSiblingsAndEffects) {
    unit->removeComponent(StateHandlerComponent::COMPONENT_NAME);
    EXPECT_FLOAT_EQ(armorValue(), 0);
    // The removed handler is compared by address and not dereferenced.
    for (MovementListener* listener : movement->getListeners()) EXPECT_NE(listener, handler);
    movement->moveInDirection({-1, 0});  // no call into the removed handler
    EXPECT_FLOAT_EQ(armorValue(), 0);
}

}  // namespace
