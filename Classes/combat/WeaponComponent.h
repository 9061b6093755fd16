#pragma once

#include <string>
#include <vector>

#include "combat/Effect.h"
#include "combat/WeaponListener.h"
#include "entity/BaseComponent.h"
#include "entity/ListenersHolder.h"
#include "entity/Modifier.h"
#include "entity/Prefab.h"
#include "progression/WeaponUser.h"
#include "units/AnimationListener.h"
#include "units/Target.h"

namespace ww {

class AnimationComponent;
class Projectile;
class WeaponItem;

enum class WeaponOwnerState { Idle = 0, Reloading = 1, Attacking = 2 };

// Lets a unit attack with the weapon item it has equipped. The attack loop runs on the events of
// the unit's attack animation (weapon track): every keyed event fires one projectile from the
// item's prefab at the target, every completed loop ends a cycle. A magazine refills every frame,
// slowly while nearly empty and faster while not attacking. While attacking the unit walks at 80 %.
//
// Who aims is not the weapon's business: the caller sets the target and calls attack().
//
// Data keys: "MaxAngle" (degrees, 10: the cone shots at a point are forced into), "HorizontalOnly"
// (true). Everything else comes from the item (setupWithWeaponInfo, called when it is equipped).
//
// Listeners are not owned and may call attack/stopAttack/setTarget or remove themselves from
// inside a callback. The component keeps the item (and so its ammunition) until another is
// equipped or unequipCurrentWeapon(); the animation listening ends when it leaves the scene.
class WeaponComponent : public BaseComponent,
                        public AnimationListener,
                        public ListenersHolder<WeaponListener>,
                        public WeaponUser {
public:
    static constexpr const char* COMPONENT_NAME = "Weapon";
    static constexpr const char* ATTACK_ANIMATION_PREFIX = "Attack";
    static constexpr const char* RELOAD_ANIMATION_PREFIX = "Reload";
    static constexpr const char* HOLD_ANIMATION = "Hold_Weapon";
    static constexpr const char* MUZZLE_BONE = "bullet";
    static constexpr const char* WEAPON_SLOT = "weapon";
    static constexpr const char* MAX_ANGLE_KEY = "MaxAngle";
    static constexpr float DEFAULT_MAX_ANGLE = 0.17453292f;
    static constexpr float EPSILON = 1.1920929e-7f;
    // The share of "Speed" the slowdown takes away while attacking, and its order.
    static constexpr float ATTACK_SLOWDOWN = -0.2f;
    static constexpr int ATTACK_SLOWDOWN_ORDER = 5;
    // The projectile flies this much farther than the weapon's range.
    static constexpr float RANGE_TO_DISTANCE = 1.2f;

    static WeaponComponent* create();
    ~WeaponComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;
    void nodeOnEnter() override;
    void onExit() override;
    void onRemove() override;

    virtual Target* getTarget() const { return target_.get(); }
    // Holds the target; the same target again does nothing.
    virtual void setTarget(Target* target);
    virtual float getMinRange() const { return minRange_; }
    virtual void setMinRange(float range) { minRange_ = range; }
    virtual bool getHorizontalOnly() const { return horizontalOnly_; }
    virtual void setHorizontalOnly(bool horizontalOnly) { horizontalOnly_ = horizontalOnly; }
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

    // Equips the item (held): values, animations, mixes, attachment, then reports the ammunition.
    void setupWithWeaponInfo(WeaponItem* item) override;
    WeaponItem* getWeaponItem() const { return item_.get(); }
    void unequipCurrentWeapon();

    void attack();
    // The current cycle still finishes (its firing events still shoot).
    void stopAttack();
    bool isAttacking() const { return state_ == WeaponOwnerState::Attacking && !stopRequested_; }
    bool isReloading() const { return state_ == WeaponOwnerState::Reloading; }
    WeaponOwnerState getState() const { return state_; }
    bool isAttackPending() const { return attackPending_; }
    bool hasAmmo() const;
    bool isValidTarget() const { return target_ && target_->isValid(); }
    void reload();
    void stopReloading();
    // Only when in `state`: back to idle, then (with `runHold`) the hold animation or an empty track.
    void abortCurrentOperation(WeaponOwnerState state, bool runHold);

    // Replaces the projectile fired (a spawner keeps firing, with this as what it spawns).
    void setCustomProjectile(Prefab* prefab) { customProjectile_ = prefab; }
    Prefab* getCustomProjectile() const { return customProjectile_.get(); }
    void addExtraEffect(Effect* effect);
    void removeExtraEffect(Effect* effect);
    const std::vector<engine::RefPtr<Effect>>& getExtraEffects() const { return extraEffects_; }

    // World position of the skeleton's "bullet" bone.
    engine::Vec2 getMuzzlePosition() const;
    // The target position forced into the cone ahead of the muzzle, plus the spread (to one side),
    // at the same distance from the muzzle.
    engine::Vec2 getConstrainedTargetPosition();
    // Plays the attack animation so that one loop lasts 1 / AttackSpeed seconds.
    float getAttackTimeScale();
    void setTimeScale(float scale);
    void runAnimation(const std::string& name, bool loop);
    // The damage menus show: the instant damage effects of the extra effects and the item.
    float getTotalDamage() const;
    void targetDidDie();
    // Tells the listeners and resumes a pending attack once a whole round is back.
    void weaponAmmoChanged();

    const std::string& getAttackAnimationName() const { return attackAnimation_; }
    const std::string& getReloadAnimationName() const { return reloadAnimation_; }
    float getBulletReloadTime() const { return bulletReloadTime_; }

    // One shot at the target (the firing event of the attack animation).
    void handleAttack();

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    WeaponComponent() = default;
    bool init() override;

    AnimationComponent* animationOrReport(const char* function) const;
    Projectile* makeProjectile() const;
    void refill(float dt);
    void didStartAttack();
    void didFinishAttack(bool runHold);
    void removeSlowdown();
    void recomputeBulletReloadTime();
    void stopListeningToAnimations();
    void listenToAnimations();
    void onAttackAnimation(engine::AnimationEventType event);

    engine::RefPtr<WeaponItem> item_;
    engine::RefPtr<Target> target_;
    WeaponOwnerState state_ = WeaponOwnerState::Idle;
    bool stopRequested_ = false;
    bool attackPending_ = false;
    std::string attackAnimation_;
    std::string reloadAnimation_;
    std::string holdAnimation_;
    float attackAnimationDuration_ = -1;
    float bulletReloadTime_ = 0;
    engine::RefPtr<Modifier> attackSlowdown_;
    bool slowdownApplied_ = false;
    engine::RefPtr<Prefab> customProjectile_;
    std::vector<engine::RefPtr<Effect>> extraEffects_;
    float minRange_ = 0;
    bool horizontalOnly_ = true;
};

}  // namespace ww
