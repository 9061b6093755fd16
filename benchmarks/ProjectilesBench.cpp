/*
 * Measures a full game frame under a constant load of flying bolts and walking monsters. A fixture
 * class builds the battlefield on the shared singletons, and its frame method runs the director
 * once and then restores the load: monsters at the wall are moved back and missing bolts are
 * launched again. The benchmark warms the fixture up, times frame alone and reports how many
 * launches each frame needed. The fixture's destructor clears the singletons, since Google
 * Benchmark may call the function several times and each call builds a new field.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Figures.h"
#include "app/GameEvents.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Ref.h"
#include "battle/BattleField.h"
#include "combat/DamageEffect.h"
#include "combat/Projectile.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int BULLETS = 500;
constexpr int MONSTERS = 300;
constexpr float FIELD_WIDTH = 1400;
constexpr float LINE_HEIGHT = 100;

// Six lines of monsters walking left (sent back to the right edge when they reach the wall) and
// a steady stream of bolts: every bolt that hits or ends its flight is replaced at once, so 500 fly
// in every frame and hits keep delivering their damage.
class ProjectileField {
public:
    // Order matters here: components are registered and shapes loaded before any monster or bolt
    // is made, and the fixed seed makes the random positions repeat from run to run. The scene,
    // the tagged battlefield, the shooter, the prefab and the effect must exist before the loops
    // at the end, because addMonster and launchBolt use them.
    ProjectileField() {
        engine::Director::getInstance().reset();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        ww::GameRegistry::registerComponents();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        ww::seedRandom(5);
        ww::TeamComponent::reset();
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_.get());
        field_ = ww::BattleField::create();
        engine::Node* ground = engine::Node::create();
        ground->setContentSize({FIELD_WIDTH, LINE_HEIGHT * ww::BattleField::LINES_COUNT});
        field_->setGround(ground);
        field_->addChild(ground);
        scene_->addChild(field_.get());
        ww::TagManager::getInstance().registerObject(ww::GameTags::BATTLE_FIELD, field_.get());
        shooter_ = engine::Node::create();
        shooter_->addComponent(ww::NodeLinkComponent::create());
        shooter_->setPosition({100, 300});
        scene_->addChild(shooter_.get());
        bolt_ = ww::Prefab::create(engine::VariantMap{
            {"Renderer", engine::VariantMap{{"Type", "Node"}}},
            {"Physics", engine::VariantMap{{"Shape", "Bolt"}}},
            {"Movement", engine::VariantMap{{"Speed", 900.0f}}},
            {"StraightLineProjectile", engine::VariantMap{{"MaxHits", 1}, {"MaxDistance", 1300.0f}}}});
        hit_ = ww::DamageEffect::create(1, ww::DamageType::Physical);
        ww::PhysicsSystem::getInstance().startSimulation();
        for (int i = 0; i < MONSTERS; ++i) addMonster(i);
        // The first bolts start spread over x from 0 to 1200. Launched together from 0 they would
        // fly as one wave, and their replacements would come in bursts.
        for (int i = 0; i < BULLETS; ++i) launchBolt(ww::frand(0, FIELD_WIDTH - 200));
        engine::Director::getInstance().mainLoop(FRAME);
    }
    // The RefPtr members are released only after this body has run, so the scene and the nodes
    // held here outlast the resets.
    ~ProjectileField() {
        ww::PhysicsSystem::getInstance().stopSimulation();
        ww::PhysicsSystem::getInstance().destroyBodies();
        ww::TagManager::getInstance().clear();
        engine::Director::getInstance().reset();
        ww::TeamComponent::reset();
    }

    void frame() {
        engine::Director::getInstance().mainLoop(FRAME);
        // A monster left of x = 300 jumps to 1380. The move is made on the node, so it has to be
        // passed on to the physics body, or the two would disagree about the position.
        for (auto& monster : monsters_)
            if (monster->getPositionX() < 300) {
                monster->setPositionX(FIELD_WIDTH - 20);
                findPhysics(monster.get())->updatePhysicsFromNode();
            }
        int flying = 0;
        for (auto it = bolts_.begin(); it != bolts_.end();) {
            // A bolt without a parent has left the scene and counts as spent. The RefPtr in bolts_
            // keeps such a node alive until this check, so asking for its parent is valid.
            if ((*it)->getParent()) {
                ++flying;
                ++it;
            } else {
                it = bolts_.erase(it);
            }
        }
        // Tops the stream up to 500: with 497 still flying, three bolts are launched from x = 0
        // and launched_ grows by 3. The constructor's first 500 are not counted.
        for (; flying < BULLETS; ++flying) {
            launchBolt(0);
            ++launched_;
        }
    }
    long launched() const { return launched_; }

private:
    static ww::PhysicsComponent* findPhysics(engine::Node* node) {
        return ww::findComponent<ww::PhysicsComponent>(node);
    }

    void addMonster(int index) {
        engine::Node* monster = engine::Node::create();
        const int line = index % ww::BattleField::LINES_COUNT;
        monster->setPosition({ww::frand(350, FIELD_WIDTH - 20), line * LINE_HEIGHT + 40});
        monster->addComponent(ww::NodeLinkComponent::create());
        // Health is huge next to the bolts' damage of 1, so hits do not thin out the crowd during
        // a run.
        monster->addComponent(ww::HealthComponent::create(1e9f));
        ww::PhysicsComponent* body = ww::PhysicsComponent::create("Zombie", b2_dynamicBody, true);
        body->setCollisionFilter({ww::TeamComponent::ENEMIES_TEAM, ww::CollisionFilter::lineBit(line)});
        monster->addComponent(body);
        ww::MovementComponent* walk = ww::MovementComponent::create(40);
        monster->addComponent(walk);
        scene_->addChild(monster);
        walk->moveInDirection({-1, 0});
        monsters_.emplace_back(monster);
    }

    // Launches one bolt along a random line. The single shooter node is moved to the start point
    // before each launch, and the target has the same y, which keeps the flight horizontal. The
    // target's x of 1800 lies farther from any start than the prefab's MaxDistance of 1300. All
    // bolts share the one hit_ effect.
    void launchBolt(float x) {
        engine::Node* node = bolt_->instantiate();
        node->addComponent(ww::TeamComponent::create(ww::TeamComponent::PLAYER_TEAM, false));
        auto* bolt = ww::findComponent<ww::Projectile>(node);
        bolt->addEffects({hit_});
        scene_->addChild(node);
        const float y = static_cast<float>(ww::rand(ww::BattleField::LINES_COUNT)) * LINE_HEIGHT + 50;
        shooter_->setPosition({x, y});
        bolt->launch(ww::TargetPosition::create({FIELD_WIDTH + 400, y}), shooter_.get());
        bolts_.emplace_back(node);
    }

    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<ww::BattleField> field_;
    engine::RefPtr<engine::Node> shooter_;
    engine::RefPtr<ww::Prefab> bolt_;
    engine::RefPtr<ww::Effect> hit_;
    std::vector<engine::RefPtr<engine::Node>> monsters_;
    std::vector<engine::RefPtr<engine::Node>> bolts_;
    long launched_ = 0;
};

// One frame of 500 bolts over 300 walking monsters: flight, contacts, hits and their damage, and
// the bolts that replace the spent ones.
void BM_Projectiles500(benchmark::State& state) {
    ProjectileField field;
    for (int i = 0; i < 30; ++i) field.frame();  // into the steady stream
    // Taken after the warm-up, so that its replacements stay out of the average.
    const long before = field.launched();
    for (auto _ : state) field.frame();
    state.counters["launches_per_frame"] =
        static_cast<double>(field.launched() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Projectiles500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_FIGURE("projectiles_us_500",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_Projectiles500"); });
