/*
 * Drives the Box2D world from the frame scheduler and translates between its bodies and the
 * components they belong to. Each step destroys the queued bodies, puts resting ones to sleep,
 * advances the world, wakes them again, moves the nodes and finally delivers the contact reports.
 * Box2D's contact callbacks only add to a buffer, because the world is locked while it steps and
 * listeners may want to change it. A body finds its component through its user data, and the
 * component's ownerNode_ decides throughout whether it counts as being in the scene. Distances and
 * box sizes are in pixels outside and metres inside, converted by ptmRatio_.
 */
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "physics/PhysicsComponent.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ww {

namespace {

// Half the side of the box a touch point is looked up in.
constexpr float kTouchBoxHalfSide = 0.05f;

// Collects what Box2D reports in a box.
class FixtureCollector : public b2QueryCallback {
public:
    // Returning true keeps the query going; false would end it at the first fixture.
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> fixtures;
};

b2AABB boxAround(const b2Vec2& centre, float halfWidth, float halfHeight) {
    b2AABB box;
    box.lowerBound = {centre.x - halfWidth, centre.y - halfHeight};
    box.upperBound = {centre.x + halfWidth, centre.y + halfHeight};
    return box;
}

}  // namespace

PhysicsSystem& PhysicsSystem::getInstance() {
    // Never destroyed: components released late at exit still queue their bodies here.
    static PhysicsSystem* instance = new PhysicsSystem();
    return *instance;
}

PhysicsSystem::PhysicsSystem() {
    createWorld();
}

// The world keeps plain pointers to this object as listener and filter, so they have to be set
// again on every new world.
void PhysicsSystem::createWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    world_->SetAllowSleeping(false);
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
}

PhysicsComponent* PhysicsSystem::componentOf(const b2Body* body) {
    // Box2D offers the user data of mutable bodies only.
    return body ? reinterpret_cast<PhysicsComponent*>(const_cast<b2Body*>(body)->GetUserData().pointer)
                : nullptr;
}

b2Body* PhysicsSystem::createBody(const b2BodyDef& definition) {
    return world_->CreateBody(&definition);
}

// The queue entry goes first, otherwise the next step would destroy the same body a second time.
// Like any destruction in Box2D, this must not happen while the world is stepping.
void PhysicsSystem::destroyBody(b2Body* body) {
    if (!body) return;
    std::erase(bodiesToDestroy_, body);
    destroyLinkedBody(body);
}

void PhysicsSystem::destroyLinkedBody(b2Body* body) {
    // The body still names its component while the world destroys it, so that the ends of its
    // touching contacts are reported like any other and reach both sides at the next dispatch.
    PhysicsComponent* component = componentOf(body);
    world_->DestroyBody(body);
    // The component was read before the destruction because the body's memory, user data included,
    // is gone by now.
    if (component) component->forgetDestroyedBody();
}

// Null is ignored, and so is a body already queued, which would otherwise be destroyed twice.
void PhysicsSystem::destroyBodyLater(b2Body* body) {
    if (body && !isWaitingForDestruction(body)) bodiesToDestroy_.push_back(body);
}

bool PhysicsSystem::isWaitingForDestruction(const b2Body* body) const {
    return std::find(bodiesToDestroy_.begin(), bodiesToDestroy_.end(), body) != bodiesToDestroy_.end();
}

void PhysicsSystem::destroyQueuedBodies() {
    std::vector<b2Body*> bodies;
    // Swapping leaves an empty queue behind, so a body queued during the loop waits for the next
    // step and does not disturb the iteration.
    bodies.swap(bodiesToDestroy_);
    // Queued by hand while its component lives on: the component must not keep it.
    for (b2Body* body : bodies) destroyLinkedBody(body);
}

void PhysicsSystem::startSimulation() {
    engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
    // Asking the scheduler, not the flag: a director reset drops the schedule behind our back.
    if (!scheduler.isUpdateScheduled(this)) {
        scheduler.scheduleUpdate([this](float dt) { step(dt); }, this, 0, false);
    }
    running_ = true;
}

void PhysicsSystem::stopSimulation() {
    engine::Director::getInstance().getScheduler().unscheduleUpdate(this);
    running_ = false;
}

bool PhysicsSystem::isSimulationRunning() const {
    // Both halves are needed: running_ stays true when a director reset has dropped the schedule.
    return running_ && engine::Director::getInstance().getScheduler().isUpdateScheduled(this);
}

void PhysicsSystem::step(float dt) {
    destroyQueuedBodies();
    restStillBodies();
    // A frame of 0.2 s advances the world by 0.05 s, and a negative dt by nothing.
    world_->Step(std::clamp(dt, 0.0f, MAX_STEP), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    wakeRestedBodies();
    // The next body is read after the component's update, so that update must not destroy the
    // body.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (PhysicsComponent* component = componentOf(body)) component->updateNodeFromPhysics();
    }
    // Comes last so that listeners find the world unlocked and the nodes already at their new
    // positions.
    dispatchContacts();
}

// The contact list also holds pairs whose broad-phase boxes overlap without the shapes touching,
// which is why a moving partner counts before it arrives. Sensors are skipped because they never
// push.
bool PhysicsSystem::hasSolidPartner(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
        // A static partner pushes only what it already touches (position correction); any other
        // solid partner may bring the body into its island.
        if (edge->other->GetType() != b2_staticBody || contact->IsTouching()) return true;
    }
    return false;
}

// Works in two passes: the first picks the bodies that have been still long enough, the second
// takes back those near a body the game has just changed. With STILL_STEPS_BEFORE_REST at 2, a
// body changed before step 1 counts 0 there, 1 and 2 in the next two steps, and can first rest in
// step 4.
void PhysicsSystem::restStillBodies() {
    rested_.clear();
    std::vector<b2Body*> touched;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        PhysicsComponent* component = componentOf(body);
        if (!component || body->GetType() == b2_staticBody) continue;
        const b2Vec2& velocity = body->GetLinearVelocity();
        const bool still = velocity.x == 0 && velocity.y == 0 && body->GetAngularVelocity() == 0 &&
                           !body->GetJointList() && body->IsAwake();
        if (component->restless_ || !still) {
            if (component->restless_) touched.push_back(body);
            // Cleared before the world steps, so a change made by a listener after it still counts
            // for the next step.
            component->restless_ = false;
            component->stillSteps_ = 0;
            continue;
        }
        // The first still step may still shrink the body's broad-phase box after a fast move.
        if (++component->stillSteps_ <= STILL_STEPS_BEFORE_REST || hasSolidPartner(body)) continue;
        rested_.push_back(body);
    }
    if (rested_.empty()) return;
    // Pairs with the bodies the game changed since the last step are only found inside it: a
    // solid body near one of them stays awake.
    for (b2Body* body : touched) {
        // A new b2AABB has unset bounds, so boxed makes the first child's box be assigned and only
        // later ones combined.
        bool solid = false, boxed = false;
        b2AABB box;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            solid = solid || !fixture->IsSensor();
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                if (boxed)
                    box.Combine(fixture->GetAABB(child));
                else
                    box = fixture->GetAABB(child);
                boxed = true;
            }
        }
        // A body with sensors only cannot push anything, and one without fixtures has no box to
        // search around.
        if (!solid || !boxed) continue;
        // With Box2D's usual extension of 0.1 m the box grows by 0.2 m on each side, which also
        // finds bodies whose boxes do not overlap it yet.
        const b2Vec2 margin(2 * b2_aabbExtension, 2 * b2_aabbExtension);
        box.lowerBound -= margin;
        box.upperBound += margin;
        for (b2Fixture* near : queryFixtures(box)) {
            if (near->IsSensor()) continue;
            b2Body* other = near->GetBody();
            if (other != body) std::erase(rested_, other);
        }
    }
    // Putting a body to sleep zeroes its velocities and pending forces in Box2D; the velocities of
    // these bodies are zero already.
    for (b2Body* body : rested_) body->SetAwake(false);
}

// The pointers in rested_ are valid only from restStillBodies to here, a span in which the locked
// world lets no body be destroyed.
void PhysicsSystem::wakeRestedBodies() {
    for (b2Body* body : rested_) body->SetAwake(true);
    rested_.clear();
}

// Box2D asks this before it creates a contact for a pair. It replaces the library's default rule,
// so the fixtures' group index is not read here.
bool PhysicsSystem::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    // Crowds of one team (monsters in a line, a volley of bolts) overlap all the time: their team
    // bits turn them away here, before the components are read.
    const b2Filter& bitsA = fixtureA->GetFilterData();
    const b2Filter& bitsB = fixtureB->GetFilterData();
    // Both directions must agree: if A's mask admits B but B's mask leaves out A's category, the
    // pair is refused.
    if ((bitsA.categoryBits & bitsB.maskBits) == 0 || (bitsB.categoryBits & bitsA.maskBits) == 0)
        return false;
    const PhysicsComponent* a = componentOf(fixtureA->GetBody());
    const PhysicsComponent* b = componentOf(fixtureB->GetBody());
    // Bodies out of the scene touch nothing: a removed entity's body lingers until the next step.
    if (!a || !b || !a->ownerNode_ || !b->ownerNode_) return false;
    return a->filterOf(fixtureA).collidesWith(b->filterOf(fixtureB));
}

void PhysicsSystem::BeginContact(b2Contact* contact) {
    bufferContact(contact, false);
}

void PhysicsSystem::EndContact(b2Contact* contact) {
    bufferContact(contact, true);
}

// The event holds references to both components, so they outlive the step even if their entities
// are released before the dispatch.
void PhysicsSystem::bufferContact(b2Contact* contact, bool isEnd) {
    PhysicsComponent* a = componentOf(contact->GetFixtureA()->GetBody());
    PhysicsComponent* b = componentOf(contact->GetFixtureB()->GetBody());
    if (!a || !b) return;
    // A side out of the scene told its partners when it left.
    if (isEnd && (!a->ownerNode_ || !b->ownerNode_)) return;
    ContactEvent event;
    event.isEnd = isEnd;
    event.a = a;
    event.b = b;
    contacts_.push_back(std::move(event));
}

// Queues one leave for each touching contact, so a partner touched through two fixtures hears two,
// just as it heard two enters. The component must still have its owner here, because the event
// keeps that node and is recognised as a departure by it.
void PhysicsSystem::reportDeparture(PhysicsComponent* departing) {
    b2Body* body = departing->body_;
    if (!body) return;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        if (!edge->contact->IsTouching()) continue;
        PhysicsComponent* partner = componentOf(edge->other);
        if (!partner || partner == departing || !partner->ownerNode_) continue;
        ContactEvent event;
        event.isEnd = true;
        event.a = partner;
        event.b = departing;
        event.notifyB = false;
        event.departedNode = departing->getOwner();
        contacts_.push_back(std::move(event));
    }
}

void PhysicsSystem::dispatchContacts() {
    // Listeners may destroy fixtures, which reports ends: those wait for the next dispatch.
    std::vector<ContactEvent> events;
    events.swap(contacts_);
    for (const ContactEvent& event : events) dispatch(event);
}

// The scene is checked again because listeners of earlier events may have removed either side
// since the report was buffered. An enter needs both sides present, a leave only the side that
// hears it.
void PhysicsSystem::dispatch(const ContactEvent& event) {
    PhysicsComponent* a = event.a.get();
    PhysicsComponent* b = event.b.get();
    if (event.departedNode && b->ownerNode_) return;  // back in the scene: nothing ended
    const bool toA = event.notifyA && a->ownerNode_;
    const bool toB = event.notifyB && b->ownerNode_;
    if (!event.isEnd && !(a->ownerNode_ && b->ownerNode_)) return;
    if (!toA && !toB) return;
    // Keeps both entities alive until the end of this call, even if a listener removes one of
    // them.
    engine::RefPtr<engine::Node> holdA(a->getOwner());
    engine::RefPtr<engine::Node> holdB(b->getOwner());
    if (event.isEnd) {
        if (toA) a->onLeaveCollision(b);
        if (toB && b->ownerNode_) b->onLeaveCollision(a);
    } else {
        a->onEnterCollision(b);
        // The first listener may just have taken b out of the scene.
        if (b->ownerNode_) b->onEnterCollision(a);
    }
}

// Bodies are collected before any is destroyed, since destroying one breaks the walk through the
// world's list. The references keep each component alive until it has been taken off its node.
void PhysicsSystem::destroyBodies() {
    std::vector<engine::RefPtr<PhysicsComponent>> components;
    std::vector<b2Body*> bodies;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        bodies.push_back(body);
        if (PhysicsComponent* component = componentOf(body)) {
            components.emplace_back(component);
            component->detachBody();
        }
    }
    for (b2Body* body : bodies) world_->DestroyBody(body);
    // Queued bodies were still in the world's list, so the loop above has destroyed them too and
    // these pointers are stale.
    bodiesToDestroy_.clear();
    for (const auto& component : components) {
        if (engine::Node* owner = component->getOwner()) owner->removeComponent(component.get());
    }
    contacts_.clear();
}

// The bodies go before the world so that no component keeps a pointer into it. A world reference
// obtained earlier is invalid afterwards.
void PhysicsSystem::deleteWorld() {
    stopSimulation();
    destroyBodies();
    world_.reset();
    createWorld();  // nothing may ever find the world missing
}

void PhysicsSystem::setPtmRatio(float ratio) {
    // The ratio is a divisor in pointToVec, so zero, negative values and NaN are refused and the
    // old ratio stays.
    if (!WW_CHECK(ratio > 0, "pixels per metre %g", ratio)) return;
    ptmRatio_ = ratio;
}

// On each axis at most one of the two differences is positive. For a box from (1, 1) to (2, 2) and
// the point (0, 1.5), dx is 1 and dy is 0, which at 200 pixels per metre gives 40000, a distance
// of 200 pixels.
float PhysicsSystem::getSquareDistance(const b2Fixture* fixture, const b2Vec2& metres) const {
    const b2AABB& box = fixture->GetAABB(0);
    const float dx = std::max({box.lowerBound.x - metres.x, 0.0f, metres.x - box.upperBound.x});
    const float dy = std::max({box.lowerBound.y - metres.y, 0.0f, metres.y - box.upperBound.y});
    return (dx * dx + dy * dy) * ptmRatio_ * ptmRatio_;
}

float PhysicsSystem::getDistance(const b2Fixture* fixture, const b2Vec2& metres) const {
    return std::sqrt(getSquareDistance(fixture, metres));
}

float PhysicsSystem::getDistance(const b2Fixture* fixture, const engine::Vec2& pixels) const {
    return getDistance(fixture, pointToVec(pixels));
}

// The broad phase compares enlarged boxes, so a result may be near the box without overlapping it,
// and a fixture with several child shapes can appear more than once.
std::vector<b2Fixture*> PhysicsSystem::queryFixtures(const b2AABB& box) {
    FixtureCollector collector;
    world_->QueryAABB(&collector, box);
    // Queries never answer entities that have left the scene.
    std::erase_if(collector.fixtures, [](const b2Fixture* fixture) {
        const PhysicsComponent* component = componentOf(fixture->GetBody());
        return !component || !component->ownerNode_;
    });
    return collector.fixtures;
}

PhysicsComponent* PhysicsSystem::queryHit(const engine::Vec2& pixels) {
    const b2Vec2 point = pointToVec(pixels);
    const std::vector<b2Fixture*> fixtures =
        queryFixtures(boxAround(point, kTouchBoxHalfSide, kTouchBoxHalfSide));
    if (fixtures.empty()) return nullptr;
    // The first fixture is the fallback when no shape contains the point. Component and node need
    // no null check here, as queryFixtures has dropped fixtures lacking either.
    PhysicsComponent* best = componentOf(fixtures.front()->GetBody());
    bool bestContains = best->hitTest(point);
    for (const b2Fixture* fixture : fixtures) {
        PhysicsComponent* candidate = componentOf(fixture->GetBody());
        if (candidate->ownerNode_ == best->ownerNode_) continue;
        // While best does not contain the point, any candidate that does replaces it, whatever its
        // z-order. After that only a strictly higher one wins, so the earlier stays on a tie.
        if (bestContains && candidate->ownerNode_->getLocalZOrder() <= best->ownerNode_->getLocalZOrder())
            continue;
        if (candidate->hitTest(point)) {
            best = candidate;
            bestContains = true;
        }
    }
    return best;
}

// The returned references keep the components alive while the caller acts on them, even if that
// removes their entities.
std::vector<engine::RefPtr<PhysicsComponent>> PhysicsSystem::getDifferentBodies(
    const std::vector<b2Fixture*>& fixtures) const {
    std::vector<engine::RefPtr<PhysicsComponent>> components;
    for (const b2Fixture* fixture : fixtures) {
        PhysicsComponent* component = componentOf(fixture->GetBody());
        if (!component) continue;
        if (std::find(components.begin(), components.end(), component) == components.end()) {
            components.emplace_back(component);
        }
    }
    return components;
}

// Entries stay in the order first reported and are not sorted by distance. A body whose fixtures
// lie 40 and 90 pixels away gets 90.
std::vector<PhysicsSystem::BodyDistance> PhysicsSystem::getNearestBodies(
    const std::vector<b2Fixture*>& fixtures, const b2Vec2& metres) const {
    std::vector<BodyDistance> result;
    for (const b2Fixture* fixture : fixtures) {
        PhysicsComponent* component = componentOf(fixture->GetBody());
        if (!component) continue;
        const float distance = getDistance(fixture, metres);
        auto found = std::find_if(result.begin(), result.end(), [component](const BodyDistance& entry) {
            return entry.component == component;
        });
        if (found == result.end()) {
            result.push_back({component, distance});
        } else {
            found->distance = std::max(found->distance, distance);
        }
    }
    return result;
}

std::vector<engine::RefPtr<PhysicsComponent>> PhysicsSystem::queryAABB(const engine::Vec2& centre,
                                                                       const engine::Size& size) {
    const b2Vec2 point = pointToVec(centre);
    // The size is the full extent in pixels: a width of 400 at 200 pixels per metre reaches 1 m to
    // either side.
    return getDifferentBodies(
        queryFixtures(boxAround(point, size.width / 2 / ptmRatio_, size.height / 2 / ptmRatio_)));
}

std::vector<PhysicsSystem::BodyDistance> PhysicsSystem::queryAABBWithDistance(const engine::Vec2& centre,
                                                                              const engine::Size& size) {
    const b2Vec2 point = pointToVec(centre);
    return getNearestBodies(
        queryFixtures(boxAround(point, size.width / 2 / ptmRatio_, size.height / 2 / ptmRatio_)), point);
}

}  // namespace ww
