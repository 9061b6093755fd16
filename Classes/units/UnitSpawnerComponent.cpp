/*
 * Runs a chain of delayed spawns: entering the scene schedules the first, and each spawn that
 * succeeds schedules the next until the limit is reached. A spawn picks a random type, takes the
 * world position of the skeleton's bone and hands both to the enemy adder, a function shared by
 * all spawners. Leaving the scene, removal and the game-over event break the chain by stopping the
 * pending action.
 */
#include "units/UnitSpawnerComponent.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "entity/Prefab.h"
#include "skeleton/SkeletonAnimation.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

UnitSpawnerComponent::EnemyAdder& enemyAdder() {
    static UnitSpawnerComponent::EnemyAdder adder = UnitSpawnerComponent::addEnemyThroughObjectsNode;
    return adder;
}

}  // namespace

void UnitSpawnerComponent::setEnemyAdder(EnemyAdder adder) {
    // An empty function restores the default adder, so the stored one can always be called.
    enemyAdder() = adder ? std::move(adder) : EnemyAdder(addEnemyThroughObjectsNode);
}

bool UnitSpawnerComponent::addEnemyThroughObjectsNode(const std::string& prefabPath,
                                                      const engine::Vec2& worldPoint) {
    auto* objects = TagManager::getInstance().getObject<engine::Node>(GameTags::OBJECTS_NODE);
    if (!objects) return false;
    Prefab* prefab = Prefab::createWithContentsOfFile(prefabPath);
    engine::Node* enemy = prefab ? prefab->instantiate() : nullptr;
    // A prefab that cannot be built still answers true: there is a battle, so the spawner counts
    // the attempt and goes on.
    if (!WW_CHECK(enemy, "no unit from %s", prefabPath.c_str())) return true;
    enemy->setPosition(objects->convertToNodeSpace(worldPoint));
    // Position and team are set before addChild, so the unit already has both when it enters the
    // scene.
    enemy->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
    objects->addChild(enemy);
    return true;
}

UnitSpawnerComponent* UnitSpawnerComponent::create() {
    auto* component = engine::makeAutoreleased<UnitSpawnerComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

UnitSpawnerComponent::~UnitSpawnerComponent() = default;

void UnitSpawnerComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    interval_ = dictionaryGetFloat(dictionary, "SpawnInterval");
    limit_ = dictionaryGetInt(dictionary, "Count", -1);
    types_.clear();
    for (const engine::Variant& type : dictionaryGetVector(dictionary, "Types"))
        types_.push_back(type.asString());
    // These checks only report; it is canSpawn that keeps a badly configured spawner idle.
    WW_CHECK(interval_ > 0, "SpawnInterval %g is not above 0: nothing is spawned", interval_);
    WW_CHECK(!types_.empty(), "a spawner without Types spawns nothing");
}

void UnitSpawnerComponent::onAdd() {
    skeleton_ = dynamic_cast<engine::SkeletonAnimation*>(getOwner());
    WW_CHECK(skeleton_, "the unit spawner needs a skeleton node");
}

void UnitSpawnerComponent::onEnter() {
    // The count starts over on each entry, so a spawner that comes back to the scene has its full
    // limit again.
    spawned_ = 0;
    gameOver_ = listenEvent(GameEvents::GAME_OVER, [this] { stopPendingSpawn(); });
    spawnNextAfterDelay();
}

void UnitSpawnerComponent::onExit() {
    // Without this, a spawn left pending would run beside the one the next onEnter schedules,
    // giving two chains.
    stopPendingSpawn();
    gameOver_.reset();
}

void UnitSpawnerComponent::onRemove() {
    stopPendingSpawn();
    gameOver_.reset();
    skeleton_ = nullptr;
}

void UnitSpawnerComponent::stopPendingSpawn() {
    if (engine::Node* owner = getOwner()) owner->stopAllActionsByTag(SPAWN_ACTION_TAG);
}

void UnitSpawnerComponent::spawnNextAfterDelay() {
    engine::Node* owner = getOwner();
    if (!owner || !skeleton_ || !canSpawn()) return;
    // Drawn anew for each spawn: an interval of 5 gives a delay between 4.5 and 5.5 seconds.
    const float delay = interval_ + ww::frand(-0.1f * interval_, 0.1f * interval_);
    engine::Action* pending =
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([owner] {
                                     if (auto* spawner = findComponent<UnitSpawnerComponent>(owner))
                                         spawner->spawnNext();
                                 }));
    pending->setTag(SPAWN_ACTION_TAG);
    owner->runAction(pending);
}

void UnitSpawnerComponent::spawnNext() {
    if (!skeleton_ || !canSpawn()) return;
    // The adder runs outside code that may remove this component, while its members are still used
    // below.
    engine::RefPtr<UnitSpawnerComponent> keepAlive(this);
    const std::string& type = types_[static_cast<std::size_t>(ww::rand(static_cast<int>(types_.size())))];
    const engine::Vec2 at = skeleton_->getBoneWorldPosition(SPAWN_BONE);
    // A false answer ends the chain: nothing is counted or scheduled until the unit enters the
    // scene again.
    if (!enemyAdder()("Units/" + type + ".plist", at)) return;
    ++spawned_;
    // With a limit of 3, the first and second spawn schedule another and the third does not; a
    // limit of -1 goes on without end.
    if (limit_ < 1 || spawned_ < limit_) spawnNextAfterDelay();
}

}  // namespace ww
