#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/Projectile.h"
#include "physics/CollisionListener.h"
#include "units/AnimationListener.h"

namespace ww {

class PhysicsComponent;

// A zone at the target point (fire on the ground, spikes, a trap): the warhead works on every
// unit while it touches the zone's body on one of the zone's lines, and is taken back when the
// unit leaves, walks to another line or the zone ends.
//
// Touches are counted per unit (a unit of several fixtures stays in while any of them touches).
// Every CHECK_INTERVAL the touching units are looked at again over a snapshot: a unit without a
// node, a parent or a body leaves; one whose lines no longer meet the zone's loses the effects,
// and regains them when it comes back.
//
// Data keys (besides the base's): "Duration" (1; 0 or less: until removed), "AppearAnimation",
// "MiddleAnimation", "ExpireAnimation" (full animation names; a name the skeleton lacks is
// reported and taken as completed).
//
// Call order: launch() once, after the node is in its layer. Expiry and the checks are actions
// on the node: they stop with it.
class StaticAreaProjectile : public Projectile, public CollisionListener, public AnimationListener {
public:
    static constexpr float CHECK_INTERVAL = 0.15f;
    static constexpr int CHECK_ACTION_TAG = 0xa4ea;
    static constexpr int EXPIRY_ACTION_TAG = 0xa4eb;

    static StaticAreaProjectile* create();
    ~StaticAreaProjectile() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    void onRemove() override;

    void onEnterCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    void onLeaveCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

    // Plays the expire animation, then finishes (at once without one).
    void expire();
    // Takes the effects back from every touching unit and removes the node. Once.
    void finish();

    std::size_t getTouchingCount() const { return touching_.size(); }
    std::size_t getAffectedCount() const { return affected_.size(); }
    bool isAffecting(engine::Node* unit) const;
    std::uint32_t getLinesMask() const;

    // The battlefield lines covered by heights from `minY` to `maxY` (battlefield space), each
    // clamped to the field.
    static std::uint32_t linesMaskOf(float minY, float maxY);

protected:
    StaticAreaProjectile();
    bool init() override;

    PhysicsComponent* getPhysics() const { return physics_.get(); }
    // Readies the body at the node's position: a dynamic sensor listened to by this zone.
    bool setupBody();
    // The unit of a touching body, or nullptr for bodies that are not units.
    static engine::Node* unitOf(PhysicsComponent* other);
    bool isFinished() const { return finished_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    struct Touch {
        engine::RefPtr<NodeLinkComponent> link;
        int count = 0;
    };

    void check();
    void affect(NodeLinkComponent* link);
    void unaffect(NodeLinkComponent* link);
    bool play(const std::string& name, bool loop);
    void stopListening();

    engine::RefPtr<PhysicsComponent> physics_;
    std::vector<Touch> touching_;
    std::vector<engine::RefPtr<NodeLinkComponent>> affected_;
    std::string appearAnimation_;
    std::string middleAnimation_;
    std::string expireAnimation_;
    bool finished_ = false;
};

}  // namespace ww
