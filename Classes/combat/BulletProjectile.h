#pragma once

#include <cstdint>
#include <vector>

#include "combat/Projectile.h"
#include "physics/CollisionListener.h"

namespace ww {

class PhysicsComponent;

// A projectile with a body: it hurts the units its sensor touches on its battlefield lines, each
// at most once per flight. A non-penetrating bullet stops after "MaxHits" units (slows, fades
// over HIT_FADE seconds, goes); contacts during the fade still count up to that number.
//
// Lines: all lines for a sender marked "AttackAll" (when allowed); else the sender's own lines
// (when "SenderCollision"); else the target's line and its two neighbours.
//
// Data keys (besides the base's): "Penetrate", "SenderCollision" (true), "Aimed" (false: homes on
// the target and hurts only it), "Boomerang" (false), "HarmTargetOnly" (false), "MaxHits" (2).
class BulletProjectile : public Projectile, public CollisionListener {
public:
    static constexpr float EPSILON = 1.1920929e-7f;
    static constexpr float HIT_SPEED = 190;
    static constexpr float HIT_FADE = 0.05f;
    static constexpr const char* ATTACK_ALL = "AttackAll";

    ~BulletProjectile() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    void onExit() override;

    void onEnterCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    void onLeaveCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    virtual bool getUseSenderCollision() const { return useSenderCollision_; }
    virtual void setUseSenderCollision(bool use) { useSenderCollision_ = use; }
    virtual bool getNoHitObject() const { return noHitObject_; }
    virtual void setNoHitObject(bool noHitObject) { noHitObject_ = noHitObject; }
    virtual bool getAllowAttackAll() const { return allowAttackAll_; }
    virtual void setAllowAttackAll(bool allow) { allowAttackAll_ = allow; }
    // Where the flight starts (world): the sender's muzzle, or where the node already is when
    // there is no sender.
    virtual engine::Vec2 getStartPosition();

    bool isPenetrating() const;
    bool isAimed() const;
    bool isBoomerang() const;
    int getMaxHits() const { return maxHits_; }
    void setMaxHits(int hits) { maxHits_ = hits; }
    void setHarmTargetOnly(bool harmTargetOnly) { harmTargetOnly_ = harmTargetOnly; }
    std::size_t getHitCount() const { return hitList_.size(); }
    void clearHitList() { hitList_.clear(); }
    std::uint32_t getLinesMask() const;

protected:
    BulletProjectile();
    bool init() override;
    // Stops the flight's own timed actions (flight end, return) on the node.
    static constexpr int FLIGHT_ACTION_TAG = 0x5eed;

private:
    std::uint32_t chooseLinesMask(engine::Node* sender) const;
    void deliver(engine::Node* unit);
    void endWithHit();

    bool useSenderCollision_ = true;
    bool noHitObject_ = false;
    bool allowAttackAll_ = true;
    bool harmTargetOnly_ = false;
    bool fading_ = false;
    int maxHits_ = 2;
    // Read at every contact: kept at hand rather than looked up by name (registered, so held).
    Attribute* penetrate_ = nullptr;
    Attribute* aimed_ = nullptr;
    Attribute* boomerang_ = nullptr;
    std::vector<engine::RefPtr<NodeLinkComponent>> hitList_;
};

}  // namespace ww
