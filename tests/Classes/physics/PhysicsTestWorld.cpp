/*
 * Brings the shared physics system, the director and the shape cache to a known state around each
 * test, and puts bodies into the scene. The shapes are built as the same kind of nested dictionary
 * the cache loads, from small helpers for corners, fixtures and bodies. SetUp must have filled the
 * cache before addBody asks for a shape by name.
 */
#include "PhysicsTestWorld.h"

#include "base/Log.h"

namespace ww::testing {

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Gives the corners counterclockwise as long as x0 < x1 and y0 < y1, each written as text.
Variant box(float x0, float y0, float x1, float y1) {
    auto point = [](float x, float y) { return Variant(engine::Vec2(x, y).toString()); };
    return VariantList{point(x0, y0), point(x1, y0), point(x1, y1), point(x0, y1)};
}

// The group is the number by which setCustomFilterForFixture picks a fixture. Zero friction and
// restitution keep contacts from dragging or bouncing the bodies.
Variant polygonFixture(VariantList polygons, int group = 0) {
    return VariantMap{{"density", 1.0f},
                      {"friction", 0.0f},
                      {"restitution", 0.0f},
                      {"isSensor", false},
                      {"filter_groupIndex", group},
                      {"fixture_type", "POLYGON"},
                      {"polygons", std::move(polygons)}};
}

// The anchor's x and y differ, so a test can notice if they are swapped.
Variant body(VariantList fixtures) {
    return VariantMap{{"anchorpoint", "{0.5,0.25}"}, {"fixtures", std::move(fixtures)}};
}

}  // namespace

VariantMap testShapeFile() {
    // Box2D grows polygon boxes by its skin radius (0.01 m = 2 px): the TwoBoxes start at 12 and 42.
    return VariantMap{
        {"metadata", VariantMap{{"format", 1}, {"ptm_ratio", 200.0f}}},
        {"bodies",
         VariantMap{
             {"Box", body({polygonFixture({box(-20, -20, 20, 20)})})},
             {"TwoBoxes", body({polygonFixture({box(12, -5, 22, 5)}), polygonFixture({box(42, -5, 52, 5)})})},
             {"Halves",
              body({polygonFixture({box(-20, -40, 20, 0)}, 1), polygonFixture({box(-20, 0, 20, 40)}, 2)})},
         }}};
}

void PhysicsWorldTest::SetUp() {
    engine::Director::getInstance().reset();
    scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene.get());
    // The physics system outlives each test. Stopping it keeps the director's loop from stepping
    // until a test starts it.
    physics.stopSimulation();
    physics.destroyBodies();
    physics.setPtmRatio(200);
    GB2ShapeCache::getInstance().reset();
    GB2ShapeCache::getInstance().addShapesWithDictionary(testShapeFile());
}

// The order matters: bodies go first, then the scene and pooled nodes, and the listeners last,
// because components hold plain pointers to them.
void PhysicsWorldTest::TearDown() {
    physics.destroyBodies();
    engine::Director::getInstance().reset();
    scene = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    GB2ShapeCache::getInstance().reset();
    listeners.clear();
}

PhysicsComponent* PhysicsWorldTest::addBody(engine::Vec2 position, CollisionFilter filter,
                                            const std::string& shape, b2BodyType type, int zOrder) {
    engine::Node* node = engine::Node::create();
    node->setPosition(position);
    PhysicsComponent* component = PhysicsComponent::create(shape, type, true);
    component->setCollisionFilter(filter);
    // Held by unique_ptr so that a listener keeps its address when the vector grows.
    listeners.push_back(std::make_unique<RecordingListener>());
    component->setCollisionListener(listeners.back().get());
    node->addComponent(component);
    scene->addChild(node, zOrder);
    // The scene's node owns the component; the returned pointer is valid only while something
    // holds it.
    return component;
}

void PhysicsWorldTest::step(int times) {
    // 1/60 s lies below the 1/20 s clamp, so no time is cut off.
    for (int i = 0; i < times; ++i) physics.step(1.0f / 60);
}

// The cast is unchecked: call this only while the component still has the listener addBody gave
// it.
RecordingListener& PhysicsWorldTest::listenerOf(PhysicsComponent* component) {
    return *static_cast<RecordingListener*>(component->getCollisionListener());
}

}  // namespace ww::testing
