#pragma once

#include "base/Variant.h"

namespace engine {
class Node;
}

namespace ww {

class TweenDisplayNode;

// What the wave driver needs of the battle scene. The battle scene implements it and owns the
// driver; it must outlive the driver and still answer getTimerDisplay when the driver goes (the
// driver stops on destruction), so it releases the driver before its own parts go.
class LevelManagerScene {
public:
    virtual ~LevelManagerScene() = default;

    // Builds the monster of a spawn entry and puts it on the field. Returns the monster, or nullptr
    // when none could be made (an unknown prefab, say; the scene reports it).
    virtual engine::Node* addEnemyToScene(const engine::VariantMap& entry) = 0;
    // The battle is won / lost. The scene may release the driver from inside these calls.
    virtual void victory() = 0;
    virtual void defeat() = 0;
    // The countdown shown in timed battles, or nullptr.
    virtual TweenDisplayNode* getTimerDisplay() = 0;
    // Where the driver's spawn node goes (its timers pause with it).
    virtual engine::Node* getSpawnNodeParent() = 0;
    // Number of battlefield lines monsters of a group are spread over.
    virtual int getLinesCount() const = 0;
};

}  // namespace ww
