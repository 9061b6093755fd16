#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "entity/BaseComponent.h"

namespace ww {

class CastingComponent;
class CollisionListener;
class EquipmentComponent;
class HealthListener;
class MovementComponent;
class MovementListener;
class PhysicsComponent;
class Spell;
class Target;
class TeamComponent;
class WeaponComponent;
class WeaponItem;
class WeaponListener;

// One face over a unit's other components (movement, weapon, physics, team, casting), used by the
// hero's controls and the monsters' brain alike. It keeps no state: every call looks the sibling
// up again, and does nothing (or answers none / false / -1) when that sibling is missing, so a
// unit whose living components were taken away at death is safe to drive.
class UnitController : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "UnitController";
    // Units whose body is lower than this are small creatures.
    static constexpr float SMALL_CREATURE_HEIGHT = 90;
    static constexpr const char* IS_SMALL_KEY = "IsSmall";

    static UnitController* create();

    MovementComponent* getMovementComponent() const;
    void moveInDirection(const engine::Vec2& direction);
    void moveToPosition(const engine::Vec2& point);
    // Stops with notification.
    void stopMovement();

    WeaponComponent* getWeaponComponent() const;
    // Sets the weapon's target, then attacks.
    void attackTarget(Target* target);
    void stopAttack();
    bool hasTarget() const;
    WeaponItem* getCurrentWeapon() const;

    PhysicsComponent* getPhysicsComponent() const;
    void setCollisionListener(CollisionListener* listener);
    // Whether the body contains the world point.
    bool hitTest(const engine::Vec2& point) const;

    TeamComponent* getTeamComponent() const;
    int getTeamNumber() const;

    CastingComponent* getCastingComponent() const;
    // Owned, ready and nothing else being cast.
    bool canCastSpell(Spell* spell) const;
    void castSpell(Spell* spell, Target* target);
    void castSpell(Spell* spell, const std::vector<engine::RefPtr<Target>>& targets);
    std::vector<engine::RefPtr<Spell>> getAllSpells() const;
    bool isCasting() const;

    EquipmentComponent* getEquipmentComponent() const;
    // Into the equipment's "Weapon" slot; false when there is no equipment or the item does not fit.
    bool equipWeapon(WeaponItem* item);
    bool hasSecondaryWeapon() const;
    void switchWeapon();

    // The battlefield line the unit stands on (the perspective's, else the line of its height on
    // the node tagged "BattleField"); -1 without a perspective component.
    int getLinePosition() const;
    bool isSmallCreature() const;
    // Over the enemies of the unit's team: the nearest by body-to-body distance (byBodies) or by
    // node positions; the first wins ties. nullptr without enemies.
    engine::Node* findNearestEnemy(bool byBodies) const;
    engine::Node* findRandomEnemy() const;

    // Disables the controller, stops the attack and the movement (with notification) and takes
    // every duration and permanent effect off the unit.
    virtual void stopBattle();

    void addHealthListener(HealthListener* listener);
    void removeHealthListener(HealthListener* listener);
    void addMovementListener(MovementListener* listener);
    void removeMovementListener(MovementListener* listener);
    void addWeaponListener(WeaponListener* listener);
    void removeWeaponListener(WeaponListener* listener);

protected:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    UnitController() = default;
    bool init() override;

private:
    std::vector<engine::Node*> enemyNodes() const;
};

}  // namespace ww
