/*
 * Measures what a frame costs when 300 monsters plan paths, choose their states and move on a real
 * battlefield. AiField builds the scene once, outside the timed loop, and its frame() is the
 * measured work. The director, the tags, the teams and the physics system are global, so the field
 * clears them both before and after use to keep other benchmarks apart from this one. The result
 * is published as a figure that finds its benchmark by name.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Figures.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Ref.h"
#include "battle/BattleField.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/EffectsComponent.h"
#include "combat/WeaponComponent.h"
#include "entity/Attribute.h"
#include "entity/NodeLinkComponent.h"
#include "entity/TagComponent.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "units/EnemyUnit.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/StateHandlerComponent.h"
#include "units/TeamComponent.h"

namespace {

using engine::Node;
using engine::RefPtr;

constexpr float FRAME = 1.0f / 60;
constexpr int MONSTERS = 300;
// Each frame this many monsters plan a new path and every monster decides once.
constexpr int PLANS_PER_FRAME = 10;

// A list holding one modifier that adds the amount to the Armor attribute of Health, in the form
// the state handler's dictionary takes for each state.
engine::VariantList armor(float amount) {
    return engine::VariantList{engine::VariantMap{{"Class", "Modifier"},
                                                  {"Component", "Health"},
                                                  {"Attribute", "Armor"},
                                                  {"Type", "Summand"},
                                                  {"Value", amount}}};
}

// The cave battlefield and the wall, tagged as in a battle, and 300 monsters on its six lines
// with walks, perspective, state effects and brains. Bodies exist (the brain uses them) but the
// physics world is not stepped: physics and skeletons have figures of their own.
class AiField {
public:
    // The order matters: old global state goes first, and components and shapes are registered
    // before the field, the wall and the monsters are built.
    AiField() {
        engine::Director::getInstance().reset();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        ww::TagManager::getInstance().clear();
        ww::TeamComponent::reset();
        ww::GameRegistry::registerComponents();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        // A fixed seed gives the monsters the same random positions in each run, so that results
        // can be compared.
        ww::seedRandom(1);
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
        field_ = ww::BattleField::loadField("Cave");
        // Leaves objects_ null and brains_ empty, which ready() reports as false.
        if (!field_) return;
        scene_->addChild(field_);
        field_->addComponent(ww::TagComponent::create(ww::BattleField::BATTLE_FIELD_TAG));
        objects_ = Node::create();
        objects_->setContentSize({engine::Director::DESIGN_WIDTH, engine::Director::DESIGN_HEIGHT});
        scene_->addChild(objects_);
        ww::Wall* wall = ww::Wall::createWallFromLayout();
        if (wall) {
            wall->setAnchorPoint({0.5f, 0});
            wall->setPosition({220, field_->getGroundBox().getMinY()});
            wall->addComponent(ww::TagComponent::create(ww::Wall::TAG));
            objects_->addChild(wall);
        }
        for (int i = 0; i < MONSTERS; ++i) addMonster(i);
        // One frame runs here so that the first update of the new scene stays out of the
        // measurement.
        engine::Director::getInstance().mainLoop(FRAME);
    }
    ~AiField() {
        // The brains are held by reference here, so they are let go before the scene is taken
        // down.
        brains_.clear();
        engine::Director::getInstance().reset();
        ww::PhysicsSystem::getInstance().destroyBodies();
        ww::TeamComponent::reset();
        ww::TagManager::getInstance().clear();
        engine::AutoreleasePool::getInstance().drain();
    }
    bool ready() const { return field_ && objects_ && brains_.size() == MONSTERS; }

    // Plans for ten monsters from planStart on, wrapping at the end: a start of 300 means monsters
    // 0 to 9 again. As the caller moves on by ten, each monster gets a new path once in 30 frames.
    void frame(int planStart) {
        for (int i = 0; i < PLANS_PER_FRAME; ++i) {
            ww::EnemyUnit* brain = brains_[static_cast<std::size_t>((planStart + i) % MONSTERS)].get();
            // The old path is dropped first, so that each plan starts from an empty one.
            brain->setPath({});
            brain->setupMovementPath();
        }
        for (const auto& brain : brains_) brain->resolveState();
        engine::Director::getInstance().mainLoop(FRAME);
    }

private:
    void addMonster(int index) {
        Node* unit = Node::create();
        unit->setContentSize({60, 120});
        unit->setAnchorPoint({0.5f, 0});
        const int line = index % field_->getLinesCount();
        // The monsters start between x = 500 and 1000, to the right of the wall at 220.
        unit->setPosition({ww::frand(500, 1000), field_->getLineYPosition(line) + ww::frand(5, 20)});
        unit->addComponent(ww::NodeLinkComponent::create());
        unit->addComponent(ww::EffectsComponent::create());
        unit->addComponent(ww::HealthComponent::create(100));
        unit->addComponent(ww::TeamComponent::create(ww::TeamComponent::ENEMIES_TEAM, true));
        unit->addComponent(ww::MovementComponent::create(60));
        unit->addComponent(ww::PhysicsComponent::create("Zombie", b2_dynamicBody, true));
        unit->addComponent(ww::PerspectiveHandlerComponent::create(true));
        ww::WeaponComponent* weapon = ww::WeaponComponent::create();
        unit->addComponent(weapon);
        weapon->getAttribute("Range")->setBaseValue(index % 2 ? 200.0f : 0.0f);
        ww::StateHandlerComponent* states = ww::StateHandlerComponent::create();
        unit->addComponent(states);
        states->setupWithDictionary({{"Standing", armor(2)}, {"Moving", armor(1)}});
        ww::EnemyUnit* brain = ww::EnemyUnit::create();
        brain->setupWithDictionary({{"SwitchLines", index % 3 == 0}});
        unit->addComponent(brain);
        objects_->addChild(unit);
        brains_.emplace_back(brain);
    }

    RefPtr<engine::Scene> scene_;
    RefPtr<ww::BattleField> field_;
    // Not owned here: the scene keeps this node alive as its child.
    Node* objects_ = nullptr;
    std::vector<RefPtr<ww::EnemyUnit>> brains_;
};

// One frame of 300 monsters: ten plan a path, all decide, then movement, perspective and the
// rest of the frame's updates run.
void BM_AiMove300(benchmark::State& state) {
    AiField field;
    if (!field.ready()) {
        // The return skips the timed loop, so a field that did not load gives an error instead of
        // a misleadingly low time.
        state.SkipWithError("no field");
        return;
    }
    int planStart = 0;
    for (auto _ : state) {
        field.frame(planStart);
        planStart += PLANS_PER_FRAME;
    }
}
BENCHMARK(BM_AiMove300)->Unit(benchmark::kMicrosecond);

}  // namespace

// The text must match the benchmark function's name, so rename both together.
BENCH_FIGURE("ai_move_us_300",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_AiMove300"); });
