#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "physics/CollisionFilter.h"

namespace engine {
class Node;
}

namespace ww {

class PhysicsComponent;

// The one Box2D world of the game: no gravity, no sleeping. Steps once per frame while the
// simulation runs, filters contacts by team and battlefield line, buffers contact reports during
// the step and hands them to the components after it, and answers point and box queries.
class PhysicsSystem : public b2ContactListener, public b2ContactFilter {
public:
    static constexpr float DEFAULT_PTM_RATIO = 200.0f;
    // A longer frame is simulated as this much time, so that a hitch cannot tunnel projectiles.
    static constexpr float MAX_STEP = 1.0f / 20;
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    struct BodyDistance {
        engine::RefPtr<PhysicsComponent> component;
        float distance = 0;  // pixels
    };

    static PhysicsSystem& getInstance();

    b2World& getWorld() { return *world_; }
    b2Body* createBody(const b2BodyDef& definition);
    void destroyBody(b2Body* body);
    // The body stays in the world (and keeps reporting) until the next step begins.
    void destroyBodyLater(b2Body* body);
    bool isWaitingForDestruction(const b2Body* body) const;

    void startSimulation();
    void stopSimulation();
    bool isSimulationRunning() const;
    // One frame: queued bodies go, the world steps (dt clamped to 0..MAX_STEP), nodes follow
    // their bodies, then the contact reports of the step are dispatched.
    void step(float dt);

    // End of a battle: every body goes and every component loses its body; its "Physics"
    // component is taken off its node. Pending contact reports are dropped.
    void destroyBodies();
    void deleteAllObjects() { destroyBodies(); }
    // Process end only; the next getWorld() after this needs createWorld().
    void deleteWorld();

    float getPtmRatio() const { return ptmRatio_; }
    void setPtmRatio(float ratio);
    b2Vec2 pointToVec(const engine::Vec2& pixels) const {
        return {pixels.x / ptmRatio_, pixels.y / ptmRatio_};
    }

    // Distance in pixels from a point to the fixture's broad-phase box; 0 inside it.
    float getSquareDistance(const b2Fixture* fixture, const b2Vec2& metres) const;
    float getDistance(const b2Fixture* fixture, const b2Vec2& metres) const;
    float getDistance(const b2Fixture* fixture, const engine::Vec2& pixels) const;

    // The component under a touch point (top-most by local z-order among those whose shapes
    // contain it; else the first one near it), or nullptr.
    PhysicsComponent* queryHit(const engine::Vec2& pixels);
    // Components whose fixture boxes overlap the box, each once, in the order first reported.
    std::vector<engine::RefPtr<PhysicsComponent>> queryAABB(const engine::Vec2& centre,
                                                            const engine::Size& size);
    // As queryAABB, each with the largest distance of its fixtures to the centre.
    std::vector<BodyDistance> queryAABBWithDistance(const engine::Vec2& centre, const engine::Size& size);
    std::vector<BodyDistance> getNearestBodies(const std::vector<b2Fixture*>& fixtures,
                                               const b2Vec2& metres) const;
    std::vector<engine::RefPtr<PhysicsComponent>> getDifferentBodies(
        const std::vector<b2Fixture*>& fixtures) const;

    // Contact reports not dispatched yet (tests and diagnostics).
    std::size_t getPendingContactCount() const { return contacts_.size(); }

    // The component a body belongs to, or nullptr.
    static PhysicsComponent* componentOf(const b2Body* body);

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    friend class PhysicsComponent;

    struct ContactEvent {
        bool isEnd = false;
        engine::RefPtr<PhysicsComponent> a, b;
        bool notifyA = true, notifyB = true;
        // Set for a leave told on b's exit from the scene: keeps b's entity alive until the partner
        // has heard it, and marks the report as void should b be back in the scene by then.
        engine::RefPtr<engine::Node> departedNode;
    };

    PhysicsSystem();
    void createWorld();
    void destroyQueuedBodies();
    // Destroys a body and unlinks the component it belongs to, if any.
    void destroyLinkedBody(b2Body* body);
    void dispatchContacts();
    void dispatch(const ContactEvent& event);
    void bufferContact(b2Contact* contact, bool isEnd);
    // Called by a component whose node leaves the scene: its touching partners hear the leave.
    void reportDeparture(PhysicsComponent* departing);
    std::vector<b2Fixture*> queryFixtures(const b2AABB& box);
    // Bodies at rest sit the step out asleep, so that the library does not solve an island for
    // each of them; they are woken right after it, so the game never sees a sleeping body. A
    // body rests only when the step could not change it: still and untouched for a few steps, and
    // with no solid partner (touching it, or able to reach it) whose island it could join.
    static constexpr int STILL_STEPS_BEFORE_REST = 2;
    void restStillBodies();
    void wakeRestedBodies();
    static bool hasSolidPartner(b2Body* body);

    std::vector<ContactEvent> contacts_;
    bool running_ = false;
    std::unique_ptr<b2World> world_;
    float ptmRatio_ = DEFAULT_PTM_RATIO;
    std::vector<b2Body*> bodiesToDestroy_;
    std::vector<b2Body*> rested_;
};

}  // namespace ww
