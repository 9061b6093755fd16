/*
 * Measures two kinds of area damage against crowds of units: a single blast, and lasting zones
 * with units standing in them. AreaWorld sets up a running scene and a physics world with two box
 * shapes defined in code, so no resource files are loaded here. The benchmarks fill it through
 * addUnit() and addProjectile(), launch the projectiles and advance it with frame(). Director,
 * tags, teams, physics and shape cache are global, so the world resets them when it is built and
 * again when it goes.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Figures.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Ref.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/ExplosionProjectile.h"
#include "combat/StaticAreaProjectile.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr float FIELD_WIDTH = 1024;
constexpr float LINE_HEIGHT = 90;
constexpr int LINES = 6;
// Team numbers: projectiles carry the first, units the second, which also goes into the units'
// collision filter.
constexpr int PLAYERS = 1;
constexpr int ENEMIES = 2;

// Lists the corners counterclockwise from the lower left, as text. Half sizes of 20 and 30 give
// (-20,-30), (20,-30), (20,30) and (-20,30), a box of 40 x 60 around the origin.
engine::Variant boxPolygon(float halfWidth, float halfHeight) {
    auto point = [](float x, float y) { return engine::Variant(engine::Vec2(x, y).toString()); };
    return engine::VariantList{point(-halfWidth, -halfHeight), point(halfWidth, -halfHeight),
                               point(halfWidth, halfHeight), point(-halfWidth, halfHeight)};
}

engine::Variant bodyOf(float halfWidth, float halfHeight) {
    engine::VariantMap fixture{{"density", 1.0f},
                               {"friction", 0.0f},
                               {"restitution", 0.0f},
                               {"isSensor", false},
                               {"filter_groupIndex", 0},
                               {"fixture_type", "POLYGON"},
                               {"polygons", engine::VariantList{boxPolygon(halfWidth, halfHeight)}}};
    return engine::VariantMap{{"anchorpoint", "{0.5,0.5}"}, {"fixtures", engine::VariantList{fixture}}};
}

// A running scene and a clean world with a 40 x 60 unit outline and a 120 x 60 zone.
class AreaWorld {
public:
    AreaWorld() {
        engine::Director::getInstance().reset();
        ww::TagManager::getInstance().clear();
        ww::TeamComponent::reset();
        ww::seedRandom(1);
        ww::GameRegistry::registerComponents();
        physics_.stopSimulation();
        physics_.destroyBodies();
        // The same ratio as in the shapes' metadata below; keep the two equal when changing
        // either.
        physics_.setPtmRatio(200);
        ww::GB2ShapeCache::getInstance().reset();
        ww::GB2ShapeCache::getInstance().addShapesWithDictionary(engine::VariantMap{
            {"metadata", engine::VariantMap{{"format", 1}, {"ptm_ratio", 200.0f}}},
            {"bodies", engine::VariantMap{{"Unit", bodyOf(20, 30)}, {"Zone", bodyOf(60, 30)}}}});
        // Started once the old bodies are gone and the new shapes are in the cache.
        physics_.startSimulation();
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_.get());
        // Takes the new scene through one frame before units are added.
        frame();
    }
    ~AreaWorld() {
        physics_.stopSimulation();
        physics_.destroyBodies();
        engine::Director::getInstance().reset();
        ww::TagManager::getInstance().clear();
        ww::TeamComponent::reset();
        // Released by hand, because as a member it would outlive this body, and the scene should
        // be gone before the pool is drained and the shapes are dropped.
        scene_ = nullptr;
        engine::AutoreleasePool::getInstance().drain();
        ww::GB2ShapeCache::getInstance().reset();
    }
    // Unlike a frame in the monster benchmark, this one steps the physics too, after the scene's
    // updates.
    void frame() {
        engine::Director::getInstance().mainLoop(FRAME);
        physics_.step(FRAME);
    }
    // A monster that does not die of the measured hits.
    void addUnit(engine::Vec2 position, int line) {
        engine::Node* unit = engine::Node::create();
        unit->setPosition(position);
        unit->addComponent(ww::NodeLinkComponent::create());
        unit->addComponent(ww::HealthComponent::create(1e9f));
        unit->addComponent(ww::EffectsComponent::create());
        unit->addComponent(ww::TeamComponent::create(ENEMIES, false));
        ww::PhysicsComponent* body = ww::PhysicsComponent::create("Unit", b2_dynamicBody, true);
        // The filter holds the unit's team and the bit of its line, so the line passed in should
        // be the one the position lies on.
        body->setCollisionFilter({ENEMIES, ww::CollisionFilter::lineBit(line)});
        unit->addComponent(body);
        scene_->addChild(unit);
    }
    // A projectile of the player's team carrying one small hit.
    template <class T>
    T* addProjectile(ww::Prefab* prefab) {
        // The prefab must contain a T, since the component found is used without a check. The node
        // gets its team and its hit before it joins the scene, and the caller still has to launch
        // it.
        engine::Node* node = prefab->instantiate();
        node->addComponent(ww::TeamComponent::create(PLAYERS, false));
        auto* projectile = ww::findComponent<T>(node);
        projectile->addEffects(
            {engine::RefPtr<ww::Effect>(ww::DamageEffect::create(1, ww::DamageType::Physical))});
        scene_->addChild(node);
        return projectile;
    }

private:
    ww::PhysicsSystem& physics_ = ww::PhysicsSystem::getInstance();
    engine::RefPtr<engine::Scene> scene_;
};

// One blast of radius 150 in the middle of 300 units spread over six lines (about 40 in reach):
// the query, the falloff and the hits, the node made and gone.
void BM_Explosion300(benchmark::State& state) {
    AreaWorld world;
    for (int i = 0; i < 300; ++i) {
        const int line = i % LINES;
        world.addUnit({static_cast<float>((i * 37) % static_cast<int>(FIELD_WIDTH)),
                       100 + LINE_HEIGHT * line + static_cast<float>(i % 5) * 8},
                      line);
    }
    // The units go through one update and one physics step before the first blast.
    world.frame();
    engine::RefPtr<ww::Prefab> prefab(ww::Prefab::create(
        engine::VariantMap{{"Renderer", engine::VariantMap{{"Type", "Node"}}},
                           {"ExplosionProjectile", engine::VariantMap{{"Radius", 150}, {"Damping", 0.5f}}}}));
    for (auto _ : state) {
        auto* blast = world.addProjectile<ww::ExplosionProjectile>(prefab.get());
        // Each pass makes a new node from the prefab, so its creation is timed along with the
        // blast.
        blast->launch(ww::TargetPosition::create({512, 330}), nullptr);
        // The frame that clears the spent hits and the gone blast is not part of the blast.
        state.PauseTiming();
        world.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Explosion300)->Unit(benchmark::kMicrosecond);

// A frame with 50 endless zones, each with 10 units standing in it (touch bookkeeping, the
// line checks every 0.15 s, the physics step), or (argument 0) the same units without the zones.
void BM_AreaFields50(benchmark::State& state) {
    AreaWorld world;
    engine::RefPtr<ww::Prefab> prefab(ww::Prefab::create(
        engine::VariantMap{{"Renderer", engine::VariantMap{{"Type", "Node"}}},
                           {"Physics", engine::VariantMap{{"Shape", "Zone"}}},
                           {"StaticAreaProjectile", engine::VariantMap{{"Duration", 0}}}}));
    // The argument decides just whether zones are added; the units are placed alike in both cases,
    // which makes the two times comparable.
    const bool withZones = state.range(0) != 0;
    for (int zone = 0; zone < 50; ++zone) {
        const int line = zone % LINES;
        const engine::Vec2 centre(60 + 140 * static_cast<float>(zone / LINES), 30 + LINE_HEIGHT * line);
        if (withZones) {
            auto* area = world.addProjectile<ww::StaticAreaProjectile>(prefab.get());
            area->launch(ww::TargetPosition::create(centre), nullptr);
        }
        // Offsets run from -45 to 45. With units 40 wide, the outer ones reach 65 from the centre,
        // while the next zone begins at 80, so a unit touches just its own zone.
        for (int i = 0; i < 10; ++i) world.addUnit(centre + engine::Vec2(-45 + 10 * i, 0), line);
    }
    // Ten frames are about 0.167 s, longer than the 0.15 s between line checks, so the timing
    // starts after the zones have settled in.
    for (int i = 0; i < 10; ++i) world.frame();
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_AreaFields50)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_FIGURE("explosion_us_300",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_Explosion300"); });
// The suffix is the benchmark's argument: /1 is the run with zones, /0 the one without.
BENCH_FIGURE("area_fields_us_50",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_AreaFields50/1"); });
// The zones' own share of that frame: the same frame without them taken off.
BENCH_FIGURE("area_fields_overhead_us_50", [](const bench::Results& r) {
    // If a frame took 900 with zones and 600 without, the figure would be 300. It needs both runs
    // in the results, and noise in either one shows up in the difference.
    return bench::microseconds(r, "BM_AreaFields50/1") - bench::microseconds(r, "BM_AreaFields50/0");
});
