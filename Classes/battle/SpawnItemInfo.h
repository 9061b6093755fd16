#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "progression/InventoryItem.h"

namespace ww {

// An item lying on the battlefield to be picked up: which item, where, and for how long it stays.
// Monster deaths and spawned-item rewards make them; the battle scene shows them.
class SpawnItemInfo : public engine::Ref {
public:
    static constexpr float DEFAULT_STAY_DURATION = 10;

    static SpawnItemInfo* create() { return engine::makeAutoreleased<SpawnItemInfo>(); }
    bool init() { return true; }

    const std::string& getItemPath() const { return itemPath_; }
    // A new path forgets an item already made from the old one.
    void setItemPath(const std::string& path);
    const engine::Vec2& getLocation() const { return location_; }
    void setLocation(const engine::Vec2& location) { location_ = location; }
    float getStayDuration() const { return stayDuration_; }
    void setStayDuration(float seconds) { stayDuration_ = seconds; }

    // Loaded from the item path on the first call and kept; nullptr when the file makes no item
    // (reported by the loader), tried again on the next call.
    InventoryItem* getItem();
    void setItem(InventoryItem* item) { item_ = item; }

private:
    std::string itemPath_;
    engine::Vec2 location_;
    float stayDuration_ = DEFAULT_STAY_DURATION;
    engine::RefPtr<InventoryItem> item_;
};

}  // namespace ww
