/*
 * Ties a scene node to a Box2D body and keeps the two in step. setup creates the body and fills it
 * with fixtures from GB2ShapeCache; after that, updatePhysicsFromNode carries the node's place to
 * the body and updateNodeFromPhysics carries the simulated place back. Node positions are in
 * pixels and clockwise degrees, the body's in metres and counter-clockwise radians. The body and
 * its fixtures hold raw pointers to the component and its custom filters, so these must be cleared
 * before either goes away. Contacts reach the collision listener only while the component is
 * enabled.
 */
#include "physics/PhysicsComponent.h"

#include <cfloat>
#include <cmath>

#include "app/Collections.h"
#include "base/Log.h"
#include "physics/CollisionListener.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "scene/Node.h"

namespace ww {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kSpinThreshold = 1.1920929e-7f;

// Team bits on the fixtures let the world turn same-team pairs away without reading the components.
// Teams -1..12 own bits 2..15; a fixture of any other team, or one not marked yet (its shape file's
// bits), carries bit 0 or 1, which every mask keeps, so only a proven same-team pair is turned away.
constexpr int kFirstTeamBit = 2;
// Team 12 uses bit 12 + 1 + 2 = 15, the highest of the 16 category bits.
constexpr int kLastTeam = 12;
constexpr uint16 kOtherTeamCategory = 0x0002;

// Team 0 gets category 0x0008 and mask 0xFFF7, so two of its fixtures reject each other, while
// team 1 with category 0x0010 passes. groupIndex is left as it was, because
// setCustomFilterForFixture finds fixtures by it.
void markTeam(b2Fixture* fixture, int team) {
    b2Filter filter = fixture->GetFilterData();
    if (team >= -1 && team <= kLastTeam) {
        filter.categoryBits = static_cast<uint16>(1u << (team + 1 + kFirstTeamBit));
        filter.maskBits = static_cast<uint16>(0xFFFFu & ~filter.categoryBits);
    } else {
        filter.categoryBits = kOtherTeamCategory;
        filter.maskBits = 0xFFFF;
    }
    fixture->SetFilterData(filter);  // refilters its contacts
}

// The match is exact and case-sensitive; any other text gives a dynamic body.
b2BodyType bodyTypeFromString(const std::string& type) {
    if (type == "Static") return b2_staticBody;
    if (type == "Kinematic") return b2_kinematicBody;
    return b2_dynamicBody;
}

}  // namespace

// The component has no body until setup runs.
PhysicsComponent* PhysicsComponent::create() {
    return engine::makeAutoreleased<PhysicsComponent>();
}

PhysicsComponent* PhysicsComponent::create(const std::string& shape, b2BodyType type, bool fixedRotation) {
    PhysicsComponent* component = create();
    component->setup(shape, type, fixedRotation);
    return component;
}

BaseComponent* PhysicsComponent::createFromDictionary(const engine::VariantMap& dictionary) {
    PhysicsComponent* component = create();
    component->setupWithDictionary(dictionary);
    return component;
}

bool PhysicsComponent::init() {
    setName(COMPONENT_NAME);
    return true;
}

// The body outlives the component until it is destroyed, so detachBody first removes the pointers
// that lead back here.
PhysicsComponent::~PhysicsComponent() {
    // The world may be stepping through its contacts elsewhere: the body goes at the next step.
    if (body_) PhysicsSystem::getInstance().destroyBodyLater(detachBody());
    setEnabled(false);
}

// Hands the body over to the caller, or returns null when there is none. The fixtures' pointers
// are zeroed before customFilters_ is cleared, since they point into those filters.
b2Body* PhysicsComponent::detachBody() {
    b2Body* body = body_;
    if (!body) return nullptr;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->GetUserData().pointer = 0;
    }
    customFilters_.clear();
    body->GetUserData().pointer = 0;
    body_ = nullptr;
    return body;
}

// For a body that no longer exists: unlike detachBody it must not touch the body or its fixtures,
// and only drops what is held here.
void PhysicsComponent::forgetDestroyedBody() {
    customFilters_.clear();
    body_ = nullptr;
}

void PhysicsComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    const std::string shape = dictionaryGetString(dictionary, "Shape");
    setup(shape, bodyTypeFromString(dictionaryGetString(dictionary, "Type", "Dynamic")),
          dictionaryGetBool(dictionary, "FixedRotation", true));
    const float spin = dictionaryGetFloat(dictionary, "AngularVelocity", 0);
    // Has to come after setup: setAngularVelocity lifts the fixed rotation again, so a dictionary
    // with both "FixedRotation" true and a spin of 2 gives a turning body. The other way round,
    // fixing the rotation would zero the spin.
    if (std::fabs(spin) > kSpinThreshold) setAngularVelocity(spin);
    setBullet(dictionaryGetBool(dictionary, "IsBullet", false));
}

// Can be called again: an existing body is kept and only its shape, type and rotation lock are
// replaced.
void PhysicsComponent::setup(const std::string& shape, b2BodyType type, bool fixedRotation) {
    markRestless();
    if (!body_) {
        PhysicsSystem& system = PhysicsSystem::getInstance();
        // Taken once, when the body is created, and used for the conversions from metres back to
        // pixels.
        ptmRatio_ = system.getPtmRatio();
        b2BodyDef definition;
        definition.type = type;
        definition.awake = true;
        definition.allowSleep = true;  // the world forbids sleeping anyway
        definition.enabled = true;
        definition.gravityScale = 1;
        // Leads from the body back to this component; detachBody clears it.
        definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
        body_ = system.createBody(definition);
    }
    setBodyShape(shape);
    setBodyType(type);
    setFixedRotation(fixedRotation);
}

// Replaces the fixtures outright. The new ones carry the shape file's filter bits until the next
// refilter, and custom filters set on the old ones do not carry over. An unknown name leaves the
// body without fixtures.
void PhysicsComponent::setBodyShape(const std::string& name) {
    markRestless();
    shapeName_ = name;
    if (!body_) return;
    while (b2Fixture* fixture = body_->GetFixtureList()) body_->DestroyFixture(fixture);
    // An empty name was already reported by whoever read it.
    if (!name.empty()) GB2ShapeCache::getInstance().addFixturesToBody(body_, name);
    updateAnchorPoint();
}

void PhysicsComponent::setBodyType(b2BodyType type) {
    markRestless();
    // Kept beside the body's own type because the position and velocity methods below decide by
    // it.
    isStatic_ = type == b2_staticBody;
    if (body_) body_->SetType(type);
}

void PhysicsComponent::setFixedRotation(bool fixed) {
    markRestless();
    fixedRotation_ = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

void PhysicsComponent::updateAnchorPoint() {
    engine::Node* node = getOwner();
    const GB2ShapeCache& cache = GB2ShapeCache::getInstance();
    // Without the hasShape test an unknown shape would move the node's anchor point to (0, 0).
    if (!node || shapeName_.empty() || !cache.hasShape(shapeName_)) return;
    node->setAnchorPoint(cache.anchorPointForShape(shapeName_));
}

void PhysicsComponent::onEnter() {
    markRestless();
    // Set only while the node is in the scene; updateNodeFromPhysics does nothing without it.
    ownerNode_ = getOwner();
    if (ownerNode_ && ownerNode_->getParent() && body_) updatePhysicsFromNode();
    refilter();  // out of the scene it touched nothing: look for its contacts again
}

void PhysicsComponent::onExit() {
    markRestless();
    // The listener stays: a node moved to another parent comes back and goes on working.
    PhysicsSystem::getInstance().reportDeparture(this);
    // From here on the simulation no longer moves the node.
    ownerNode_ = nullptr;
    refilter();
}

void PhysicsComponent::nodeOnEnter() {
    updatePhysicsFromNode();
    updateAnchorPoint();
}

void PhysicsComponent::setCollisionFilter(const CollisionFilter& filter) {
    // Setting the same filter again costs nothing; otherwise refilter would make Box2D check the
    // body's contacts anew.
    if (filter == filter_) return;
    filter_ = filter;
    refilter();
}

void PhysicsComponent::setTeam(int team) {
    setCollisionFilter({team, filter_.linesMask});
}

void PhysicsComponent::setLinesMask(std::uint32_t linesMask) {
    setCollisionFilter({filter_.team, linesMask});
}

// Applies to the fixtures the body has now, so call it after the shape is set. A later call for
// the same group index takes the fixtures over, while the earlier filter stays stored until the
// body is let go.
void PhysicsComponent::setCustomFilterForFixture(int groupIndex, const CollisionFilter& filter) {
    markRestless();
    // Allocated on its own because fixtures keep its address, which stays the same when
    // customFilters_ grows.
    auto custom = std::make_unique<CollisionFilter>(filter);
    if (body_) {
        for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (fixture->GetFilterData().groupIndex != groupIndex) continue;
            fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(custom.get());
            markTeam(fixture, custom->team);
        }
    }
    customFilters_.push_back(std::move(custom));
}

// Line masks are not part of the fixture bits, so after a change of lines the same bits are
// written again. That is still needed, as SetFilterData makes Box2D filter the existing contacts
// afresh.
void PhysicsComponent::refilter() {
    markRestless();
    if (!body_) return;
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext())
        markTeam(fixture, filterOf(fixture).team);
}

void PhysicsComponent::updatePhysicsFromNode() {
    engine::Node* node = getOwner();
    if (!isEnabled() || !body_ || !node) return;
    engine::Vec2 position = node->getPosition();
    // A static body is placed by its world position. Other bodies take the node's position as it
    // is, matching updateNodeFromPhysics, which writes it back without conversion.
    if (isStatic_ && node->getParent()) position = node->getParent()->convertToWorldSpace(position);
    const b2Vec2 place = pointToVec(position);
    // The directions of rotation are opposite: a node turned by 90 degrees gives a body angle of
    // about -1.5708.
    const float angle = -node->getRotation() * kDegreesToRadians;
    if (!(place == body_->GetPosition()) || angle != body_->GetAngle()) markRestless();
    body_->SetTransform(place, angle);
}

// With 200 px/m a body at (2, 1.5) puts the node at (400, 300). Static bodies are left out: the
// simulation does not move them, and their position is in world space, not the parent's.
void PhysicsComponent::updateNodeFromPhysics() {
    if (!isEnabled() || !body_ || isStatic_ || !ownerNode_) return;
    const b2Vec2& position = body_->GetPosition();
    ownerNode_->setPosition(position.x * ptmRatio_, position.y * ptmRatio_);
    // With fixed rotation the node's angle is left alone, so other code may turn the node freely.
    if (!fixedRotation_) ownerNode_->setRotation(-body_->GetAngle() * kRadiansToDegrees);
}

// Goes through the node, so without an owner nothing happens, and while the component is disabled
// only the node turns.
void PhysicsComponent::setRotation(float degrees) {
    if (engine::Node* node = getOwner()) node->setRotation(degrees);
    updatePhysicsFromNode();
}

void PhysicsComponent::setLinearVelocity(const engine::Vec2& metresPerSecond) {
    if (!body_ || isStatic_) return;
    const b2Vec2 velocity(metresPerSecond.x, metresPerSecond.y);
    // Repeating the same velocity, as a frame update may do, does not count as a change.
    if (!(velocity == body_->GetLinearVelocity())) markRestless();
    body_->SetLinearVelocity(velocity);  // wakes it when not zero
}

engine::Vec2 PhysicsComponent::getLinearVelocity() const {
    if (!body_) return {};
    const b2Vec2& velocity = body_->GetLinearVelocity();
    return {velocity.x, velocity.y};
}

// The point is in world metres, not pixels. An impulse away from the centre of mass also spins the
// body unless its rotation is fixed.
void PhysicsComponent::applyLinearImpulse(const engine::Vec2& impulse, const engine::Vec2& worldPointMetres) {
    markRestless();
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ApplyLinearImpulse({impulse.x, impulse.y}, {worldPointMetres.x, worldPointMetres.y}, true);
}

// Acts through the next step rather than at once as an impulse does.
void PhysicsComponent::applyForce(const engine::Vec2& force, const engine::Vec2& worldPointMetres) {
    markRestless();
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ApplyForce({force.x, force.y}, {worldPointMetres.x, worldPointMetres.y}, true);
}

void PhysicsComponent::setAngularVelocity(float radiansPerSecond) {
    markRestless();
    // A body with fixed rotation would not turn, and updateNodeFromPhysics would not pass the
    // angle on. The lock stays off afterwards, even for a speed of 0.
    setFixedRotation(false);
    if (body_) body_->SetAngularVelocity(radiansPerSecond);
}

void PhysicsComponent::setSensor(bool sensor) {
    markRestless();
    if (!body_ || !body_->GetFixtureList()) {
        engine::Log::warning("Warning: setting body to be a sensor while no any fixtures attached");
        return;
    }
    // Changes only the fixtures present now; a later setBodyShape brings back the sensor flags of
    // the shape file.
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->SetSensor(sensor);
    }
}

void PhysicsComponent::setBullet(bool bullet) {
    markRestless();
    if (body_) body_->SetBullet(bullet);
}

// The point is in world metres. Sensor fixtures count as hits too.
bool PhysicsComponent::hitTest(const b2Vec2& metres) const {
    if (!body_) return false;
    for (const b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->TestPoint(metres)) return true;
    }
    return false;
}

// The result is in pixels, and FLT_MAX when either side has no body, so such a pair never looks
// near. Only the first fixture of each body is measured; Box2D lists the newest first, so for a
// stored shape that is its last piece.
float PhysicsComponent::getDistance(const PhysicsComponent* other) const {
    if (!WW_CHECK(other, "distance to no component")) return FLT_MAX;
    if (!body_ || !other->body_) return FLT_MAX;
    const b2Fixture* mine = body_->GetFixtureList();
    const b2Fixture* theirs = other->body_->GetFixtureList();
    // Without fixtures (its unknown shape was reported when it was set) the positions stand in.
    if (!mine || !theirs) return b2Distance(body_->GetPosition(), other->body_->GetPosition()) * ptmRatio_;

    b2DistanceInput input;
    input.proxyA.Set(mine->GetShape(), 0);
    input.proxyB.Set(theirs->GetShape(), 0);
    input.transformA = body_->GetTransform();
    input.transformB = other->body_->GetTransform();
    // Counts a circle from its rim instead of its centre: two circles of radius 0.5 m with centres
    // 3 m apart are 2 m apart, or 400 px at 200 px/m. Overlapping shapes give 0.
    input.useRadii = true;
    b2SimplexCache cache;
    // Marks the cache as empty; b2Distance would otherwise start from uninitialised values.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance * ptmRatio_;
}

engine::Rect PhysicsComponent::getBoundingBox() const {
    if (!body_) return {};
    const b2Fixture* fixture = body_->GetFixtureList();
    if (!fixture) {
        const b2Vec2& position = body_->GetPosition();
        return engine::Rect(position.x * ptmRatio_, position.y * ptmRatio_, 0, 0);
    }
    // Polygons and circles have a single child, so index 0 covers the whole fixture. After a step
    // these boxes span the movement of that step and may be larger than the shape.
    b2AABB box = fixture->GetAABB(0);
    for (fixture = fixture->GetNext(); fixture; fixture = fixture->GetNext())
        box.Combine(fixture->GetAABB(0));
    return engine::Rect(box.lowerBound.x * ptmRatio_, box.lowerBound.y * ptmRatio_,
                        (box.upperBound.x - box.lowerBound.x) * ptmRatio_,
                        (box.upperBound.y - box.lowerBound.y) * ptmRatio_);
}

// Collisions are not queued while the component is disabled: what arrives then is dropped.
void PhysicsComponent::onEnterCollision(PhysicsComponent* other) {
    if (collisionListener_ && isEnabled()) collisionListener_->onEnterCollision(this, other);
}

void PhysicsComponent::onLeaveCollision(PhysicsComponent* other) {
    if (collisionListener_ && isEnabled()) collisionListener_->onLeaveCollision(this, other);
}

}  // namespace ww
