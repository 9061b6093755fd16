#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "Figures.h"
#include "base/Ref.h"
#include "physics/CollisionListener.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

// 300 units walking along six battlefield lines, half of each team, every one on its own line
// and, for every third, the next one too. Players walk right, enemies left; both wrap around the
// 1024 px field so that the crowd stays the same from step to step.
constexpr int kBodies = 300;
constexpr int kLines = 6;
constexpr float kPtm = 200;
constexpr float kFieldWidth = 1024;
constexpr float kLineHeight = 90;
constexpr float kWalkSpeed = 0.4f;  // m/s
constexpr float kStep = 1.0f / 60;

struct Walker {
    int team;
    int line;
    std::uint32_t linesMask;
    b2Vec2 start;  // metres
    float speed;
};

std::vector<Walker> makeWalkers() {
    std::vector<Walker> walkers;
    for (int i = 0; i < kBodies; ++i) {
        Walker w;
        w.team = i % 2 == 0 ? 1 : 2;
        w.line = (i / 2) % kLines;
        w.linesMask = ww::CollisionFilter::lineBit(w.line);
        if (i % 3 == 0) w.linesMask |= ww::CollisionFilter::lineBit(w.line + 1);
        const float x = static_cast<float>((i * 37) % static_cast<int>(kFieldWidth));
        const float y = 100 + kLineHeight * static_cast<float>(w.line) + static_cast<float>(i % 5) * 8;
        w.start = {x / kPtm, y / kPtm};
        w.speed = w.team == 1 ? kWalkSpeed : -kWalkSpeed;
        walkers.push_back(w);
    }
    return walkers;
}

// A 40 x 60 px unit outline, as the shape file gives the small monsters.
b2PolygonShape unitShape() {
    b2PolygonShape shape;
    shape.SetAsBox(20 / kPtm, 30 / kPtm, {0, 30 / kPtm}, 0);
    return shape;
}

void keepWalking(b2Body* body, float speed) {
    b2Vec2 position = body->GetPosition();
    if (position.x * kPtm > kFieldWidth) position.x -= kFieldWidth / kPtm;
    if (position.x < 0) position.x += kFieldWidth / kPtm;
    if (position != body->GetPosition()) body->SetTransform(position, 0);
    body->SetLinearVelocity({speed, body->GetLinearVelocity().y * 0.9f});
}

class CountingListener : public ww::CollisionListener {
public:
    void onEnterCollision(ww::PhysicsComponent*, ww::PhysicsComponent*) override { ++events; }
    void onLeaveCollision(ww::PhysicsComponent*, ww::PhysicsComponent*) override { ++events; }
    long events = 0;
};

// The game's world: components on nodes, our contact filter, contact buffering and dispatch,
// nodes following their bodies.
void BM_PhysicsStep300(benchmark::State& state) {
    using namespace ww;
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    PhysicsSystem& physics = PhysicsSystem::getInstance();
    physics.destroyBodies();
    physics.setPtmRatio(kPtm);
    b2PolygonShape shape = unitShape();
    CountingListener listener;
    std::vector<std::pair<PhysicsComponent*, float>> units;
    for (const Walker& w : makeWalkers()) {
        engine::Node* node = engine::Node::create();
        node->setPosition(w.start.x * kPtm, w.start.y * kPtm);
        PhysicsComponent* component = PhysicsComponent::create();
        component->setup("", b2_dynamicBody, true);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        component->getBody()->CreateFixture(&fixture);
        component->setCollisionFilter({w.team, w.linesMask});
        component->setCollisionListener(&listener);
        node->addComponent(component);
        scene->addChild(node);
        units.emplace_back(component, w.speed);
    }
    engine::AutoreleasePool::getInstance().drain();
    for (int i = 0; i < 30; ++i) physics.step(kStep);  // settle into steady state

    for (auto _ : state) {
        for (auto& [component, speed] : units) keepWalking(component->getBody(), speed);
        physics.step(kStep);
    }
    state.counters["contacts"] = physics.getWorld().GetContactCount();
    state.counters["events_per_step"] =
        static_cast<double>(listener.events) / static_cast<double>(state.iterations() + 30);
    physics.destroyBodies();
    director.reset();
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_PhysicsStep300)->Unit(benchmark::kMicrosecond);

// The same crowd in a bare world with Box2D's own filter, given the same rule in its terms
// (team as a negative group, lines as category and mask bits), no listener and no nodes.
void BM_PhysicsStep300DefaultFilter(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    b2PolygonShape shape = unitShape();
    std::vector<std::pair<b2Body*, float>> units;
    for (const Walker& w : makeWalkers()) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.fixedRotation = true;
        definition.position = w.start;
        b2Body* body = world.CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.filter.groupIndex = static_cast<int16>(-w.team);
        fixture.filter.categoryBits = static_cast<uint16>(w.linesMask);
        fixture.filter.maskBits = static_cast<uint16>(w.linesMask);
        body->CreateFixture(&fixture);
        units.emplace_back(body, w.speed);
    }
    for (int i = 0; i < 30; ++i) world.Step(kStep, 8, 3);

    for (auto _ : state) {
        for (auto& [body, speed] : units) keepWalking(body, speed);
        world.Step(kStep, 8, 3);
    }
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_PhysicsStep300DefaultFilter)->Unit(benchmark::kMicrosecond);

BENCH_FIGURE("physics_step_us_300",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_PhysicsStep300"); });
BENCH_FIGURE("physics_filter_overhead", [](const bench::Results& r) {
    return bench::ratio(r, "BM_PhysicsStep300", "BM_PhysicsStep300DefaultFilter");
});

}  // namespace
