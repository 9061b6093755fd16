#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/EventSubscription.h"
#include "base/Types.h"
#include "entity/BaseComponent.h"

namespace engine {
class SkeletonAnimation;
}

namespace ww {

// Makes a unit spawn monsters from the "spawn" bone of its skeleton, about one per interval
// (±10 %), until it has spawned its count, the game is over, or it dies (the death takes this
// component away).
//
// Data keys: "SpawnInterval" (seconds, required, above 0), "Count" (-1; below 1: no limit), "Types"
// (required, not empty; each spawn loads "Units/" + a type + ".plist").
//
// The pending spawn is an action on the unit (tag SPAWN_ACTION_TAG) that finds the component
// again when it fires, so it never outlives either.
class UnitSpawnerComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "UnitSpawner";
    static constexpr int SPAWN_ACTION_TAG = 95741;
    static constexpr const char* SPAWN_BONE = "spawn";

    // Adds the enemy made from the prefab file at a world point to the battle; false when there is
    // no battle to add it to. The default adds through the node tagged "ObjectsNode" and gives the
    // unit the enemies' team; the battle scene replaces it with its own.
    using EnemyAdder = std::function<bool(const std::string& prefabPath, const engine::Vec2& worldPoint)>;
    static void setEnemyAdder(EnemyAdder adder);
    static bool addEnemyThroughObjectsNode(const std::string& prefabPath, const engine::Vec2& worldPoint);

    static UnitSpawnerComponent* create();
    ~UnitSpawnerComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onAdd() override;
    void onEnter() override;
    void onExit() override;
    void onRemove() override;

    void spawnNextAfterDelay();
    void spawnNext();

    int getSpawnedCount() const { return spawned_; }
    float getSpawnInterval() const { return interval_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    UnitSpawnerComponent() = default;

    void stopPendingSpawn();
    bool canSpawn() const { return interval_ > 0 && !types_.empty(); }

    float interval_ = 5;
    int limit_ = 1;
    std::vector<std::string> types_;
    engine::SkeletonAnimation* skeleton_ = nullptr;  // the owner, while attached
    int spawned_ = 0;
    EventSubscription gameOver_;  // while in the scene
};

}  // namespace ww
