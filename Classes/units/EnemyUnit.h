#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "combat/CastingDelegate.h"
#include "combat/SpellChargeListener.h"
#include "combat/WeaponListener.h"
#include "physics/CollisionListener.h"
#include "units/AnimationListener.h"
#include "units/EnemyUnitBehavior.h"
#include "units/MovementListener.h"
#include "units/TargetingFilter.h"
#include "units/UnitController.h"

namespace ww {

class NodeLinkComponent;
class Spell;

// A monster's brain: a unit controller that decides, on every notice (entering, touches, walks
// and teleports finished, attack cycles, spells readied and cast), what to do next: cast the last
// readied spell, hit what it touches, follow its planned path, or act by its behaviour. It sits
// on its node as the unit's "UnitController".
//
// Data keys: "Behavior" ("GO_AND_ATTACK"), "SwitchLines" (false), "MaxSwitches" (2),
// "MinSwitchDistance" (75 px), "MaxSwitchDistance" (1024 px), "LineSwitchChance" (0.67).
// The battlefield and the wall are found through the nodes tagged "BattleField" and "Wall".
//
// Siblings are looked up on every use, never kept. resolveState may be reached again from inside
// itself (a stop that notifies, a teleport that ends at once): the nested call is remembered and
// run after the current one, a bounded number of times. It does nothing while disabled, while
// teleporting, and once the unit has no health left. Removal (or death taking the living
// components) leaves every listening; leaving the scene ends the weapon and animation listening.
class EnemyUnit : public UnitController,
                  public CollisionListener,
                  public MovementListener,
                  public WeaponListener,
                  public AnimationListener,
                  public SpellChargeListener,
                  public CastingDelegate {
public:
    static constexpr const char* REGISTERED_NAME = "EnemyUnit";
    static constexpr const char* APPEAR_PREFAB_KEY = "AppearPrefab";
    static constexpr float EPSILON = 1.1920929e-7f;
    // Approach: attack from within this share of the range, stop at 0.95 x (0.8 + [0, 0.1)) of it.
    static constexpr float ATTACK_RANGE_SHARE = 1.1f;
    static constexpr float STOP_RANGE_SHARE = 0.95f;
    static constexpr float STOP_RANGE_BASE = 0.8f;
    static constexpr float STOP_RANGE_SPREAD = 0.1f;
    static constexpr float SPELL_POSITION_SPREAD = 10;
    // Teleporters wait this long between teleports (whole wall-clock seconds).
    static constexpr double TELEPORT_INTERVAL = 2;
    static constexpr float TELEPORT_RECHECK_DELAY = 0.3f;
    static constexpr int TELEPORT_RECHECK_TAG = 8843;
    static constexpr float TELEPORT_WALL_MARGIN = 50;
    // Path points within this height are on the unit's own line: walk, do not teleport.
    static constexpr float SAME_HEIGHT_TOLERANCE = 0.5f;
    static constexpr float SWITCH_RANGE_FACTOR = 1.2f;
    static constexpr float SWITCH_RIGHT_MARGIN = 80;
    static constexpr float LINE_EDGE_MARGIN = 5;
    static constexpr float CASTER_RIGHT_MARGIN = 30;
    // Tries at finding room for a line change before giving up (or moving the unit at once).
    static constexpr int MAX_PLANNING_ATTEMPTS = 20;
    static constexpr int MAX_NESTED_RESOLVES = 8;

    static EnemyUnit* create();
    ~EnemyUnit() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onEnter() override;
    void nodeOnEnter() override;
    void onExit() override;
    void onRemove() override;

    // The decision step; see the class comment.
    void resolveState();
    void startAttack() { resolveState(); }
    bool resolveCasting();
    bool resolveCollidedTargetsAttack();
    bool resolvePathMoving();
    void resolveAttackOrMoveToTarget();
    void resolveMoveVertically();
    void resolveRandomTeleport();
    void setupMovementPath();
    // The wall part covering the unit's line, or null.
    engine::Node* getWallPartAtCurrentLine() const;
    std::vector<engine::RefPtr<Target>> findTargetForFilter(const TargetingFilter& filter) const;

    void stopBattle() override;

    // Notices.
    void onEnterCollision(PhysicsComponent* self, PhysicsComponent* other) override;
    void onLeaveCollision(PhysicsComponent* self, PhysicsComponent* other) override;
    void onFinishMovement(bool completed) override;
    void onAttackCompleted(WeaponComponent* weapon, bool finished) override;
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;
    void didChangeRechargeProgress(Spell* spell, float progress) override;
    void didFinishSpellCasting() override;

    EnemyUnitBehavior getBehavior() const { return behavior_; }
    void setBehavior(EnemyUnitBehavior behavior) { behavior_ = behavior; }
    bool getSwitchLines() const { return switchLines_; }
    void setSwitchLines(bool switchLines) { switchLines_ = switchLines; }
    int getMaxSwitches() const { return maxSwitches_; }
    void setMaxSwitches(int count) { maxSwitches_ = count; }
    float getMinSwitchDistance() const { return minSwitchDistance_; }
    void setMinSwitchDistance(float distance) { minSwitchDistance_ = distance; }
    float getMaxSwitchDistance() const { return maxSwitchDistance_; }
    void setMaxSwitchDistance(float distance) { maxSwitchDistance_ = distance; }
    float getLineSwitchChance() const { return lineSwitchChance_; }
    void setLineSwitchChance(float chance) { lineSwitchChance_ = chance; }

    const std::vector<engine::Vec2>& getPath() const { return path_; }
    void setPath(std::vector<engine::Vec2> path) { path_ = std::move(path); }
    // Nodes touched now, first touched first.
    std::vector<engine::Node*> getTouchedNodes() const;
    const std::vector<engine::RefPtr<Spell>>& getReadySpells() const { return readySpells_; }
    const engine::Vec2& getAttackSpot() const { return attackSpot_; }
    bool hasEntered() const { return entered_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    EnemyUnit() = default;
    bool init() override;

    struct Touch {
        engine::RefPtr<NodeLinkComponent> link;
        int contacts = 0;  // fixture pairs touching now
    };

    void resolveStateNow();
    bool isAlive() const;
    bool canThink() const;
    void onFirstEnter();
    void startListening();
    void stopListening();
    void playAppear();
    void finishAppear();
    void walkTo(const engine::Vec2& point);
    void teleportTo(const engine::Vec2& point);
    void planLineSwitches();
    void moveSmallCreatureOffFirstLine();

    std::vector<Touch> touchedTargets_;
    engine::Vec2 attackSpot_;
    std::vector<engine::Vec2> path_;
    std::vector<engine::RefPtr<Spell>> readySpells_;
    bool switchLines_ = false;
    int maxSwitches_ = 2;
    float minSwitchDistance_ = 75;
    float maxSwitchDistance_ = 1024;
    float lineSwitchChance_ = 0.67f;
    bool entered_ = false;
    EnemyUnitBehavior behavior_ = EnemyUnitBehavior::GO_AND_ATTACK;
    double lastTeleportTime_ = 0;

    std::vector<engine::RefPtr<Spell>> listenedSpells_;  // spells told about us, to leave at removal
    bool castingDelegate_ = false;
    bool walkingToPathPoint_ = false;
    bool appearing_ = false;
    bool resolving_ = false;
    bool resolveAgain_ = false;
};

}  // namespace ww
