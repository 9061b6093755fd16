#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "entity/BaseComponent.h"
#include "physics/CollisionFilter.h"

namespace ww {

class CollisionListener;

// The rigid body of an entity. Dynamic and kinematic bodies move their node after each physics
// step; static bodies are placed from their node. Contacts reach the collision listener while the
// component is enabled and its node is in the scene.
//
// Data keys: "Shape" (required, a body of the shape cache), "Type" ("Static", "Kinematic", else
// dynamic), "FixedRotation" (true), "AngularVelocity" (radians/s, 0; a spin turns fixed rotation
// off), "IsBullet" (false).
class PhysicsComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Physics";

    static PhysicsComponent* create();
    static PhysicsComponent* create(const std::string& shape, b2BodyType type, bool fixedRotation);
    // The factory the component registry keeps under "Physics".
    static BaseComponent* createFromDictionary(const engine::VariantMap& dictionary);
    ~PhysicsComponent() override;

    bool init() override;
    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onEnter() override;
    void onExit() override;
    void nodeOnEnter() override;

    virtual CollisionListener* getCollisionListener() const { return collisionListener_; }
    // Not owned: a listener that goes away first must unset itself.
    virtual void setCollisionListener(CollisionListener* listener) { collisionListener_ = listener; }

    // Creates the body when there is none, then shape, type and rotation.
    void setup(const std::string& shape, b2BodyType type, bool fixedRotation);
    // Replaces the fixtures with the cache's; an unknown name leaves the body without fixtures.
    void setBodyShape(const std::string& name);
    const std::string& getBodyShape() const { return shapeName_; }
    void setBodyType(b2BodyType type);
    bool isStatic() const { return isStatic_; }
    void setFixedRotation(bool fixed);
    bool isFixedRotation() const { return fixedRotation_; }
    void updateAnchorPoint();

    // Filtering. A change reaches contacts at the next step: they start and stop accordingly.
    const CollisionFilter& getCollisionFilter() const { return filter_; }
    void setCollisionFilter(const CollisionFilter& filter);
    void setTeam(int team);
    int getTeam() const { return filter_.team; }
    void setLinesMask(std::uint32_t linesMask);
    std::uint32_t getLinesMask() const { return filter_.linesMask; }
    // Gives the fixtures of one group index their own filter (the wall's halves).
    void setCustomFilterForFixture(int groupIndex, const CollisionFilter& filter);

    // Node and body in step.
    void updatePhysicsFromNode();
    void updateNodeFromPhysics();
    void setRotation(float degrees);

    // Motion, in metres, seconds and radians.
    void setLinearVelocity(const engine::Vec2& metresPerSecond);
    engine::Vec2 getLinearVelocity() const;
    void applyLinearImpulse(const engine::Vec2& impulse, const engine::Vec2& worldPointMetres);
    void applyForce(const engine::Vec2& force, const engine::Vec2& worldPointMetres);
    void setAngularVelocity(float radiansPerSecond);
    void setSensor(bool sensor);
    void setBullet(bool bullet);

    b2Body* getBody() const { return body_; }
    b2Vec2 pointToVec(const engine::Vec2& pixels) const {
        return {pixels.x / ptmRatio_, pixels.y / ptmRatio_};
    }
    // The node while it is in the scene, else nullptr.
    engine::Node* getOwnerNode() const { return ownerNode_; }

    // Queries.
    bool hitTest(const b2Vec2& metres) const;
    // Pixels between the two bodies' shapes (radii included). A body without fixtures is measured
    // by its position.
    float getDistance(const PhysicsComponent* other) const;
    // The union of the fixtures' broad-phase boxes in pixels; an empty rect at the body without fixtures.
    engine::Rect getBoundingBox() const;

    // From the physics system: forwarded to the listener while enabled.
    void onEnterCollision(PhysicsComponent* other);
    void onLeaveCollision(PhysicsComponent* other);

private:
    friend class PhysicsSystem;

    // A fixture's custom filter when it has one, else the component's.
    const CollisionFilter& filterOf(const b2Fixture* fixture) const {
        const uintptr_t custom = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
        return custom ? *reinterpret_cast<const CollisionFilter*>(custom) : filter_;
    }
    void refilter();
    // Unlinks the body from this component; the caller disposes of the body.
    b2Body* detachBody();
    // After the world has destroyed the body (and so its fixtures): drops what pointed at it.
    void forgetDestroyedBody();

    // The game changed the body since the last step (see PhysicsSystem::restStillBodies).
    void markRestless() { restless_ = true; }

    CollisionFilter filter_;
    bool restless_ = true;
    int stillSteps_ = 0;  // steps begun in a row with the body still and untouched
    bool isStatic_ = false;
    bool fixedRotation_ = true;
    float ptmRatio_ = 0;
    b2Body* body_ = nullptr;
    engine::Node* ownerNode_ = nullptr;
    std::string shapeName_;
    std::vector<std::unique_ptr<CollisionFilter>> customFilters_;
    CollisionListener* collisionListener_ = nullptr;
};

}  // namespace ww
