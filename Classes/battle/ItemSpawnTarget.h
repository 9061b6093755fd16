#pragma once

namespace ww {

class SpawnItemInfo;

// Whatever shows items dropped on the battlefield (the battle scene). A spawned-item reward looks
// for one among the children of the running scene; with none there, the item is not placed.
class ItemSpawnTarget {
public:
    virtual ~ItemSpawnTarget() = default;
    virtual void spawnItem(SpawnItemInfo* info) = 0;
};

}  // namespace ww
