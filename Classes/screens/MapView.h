#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "screens/BattleMarker.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace ww {

class Level;

// The content of one chapter's map (layout class "Map"): every BattleMarker member is the level of
// its member name, every other member tagged PATH_TAG is the dotted path to the level of the same
// name. When the layout has loaded, the markers and their dots move into one sprite batch (dots
// below, at DOTS_Z_ORDER), so the whole map draws its markers in one call.
//
// A tap on a marker either asks to remove the level's lock (LockDialog) or opens the battle
// preparation (PrepareDialog); taps count only while input is enabled (the owner enables it once
// the map is shown).
//
// Ownership: markers and dots are children of the batch; paths' containers are dropped.
class MapView : public engine::Node,
                public engine::LayoutMemberAssigner,
                public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "Map";
    static constexpr const char* BACKGROUND_MEMBER = "Background";
    static constexpr int PATH_TAG = 80;
    static constexpr int DOTS_Z_ORDER = -10;

    static MapView* create();

    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }

    const std::vector<BattleMarker*>& getMarkers() const { return markers_; }
    BattleMarker* getMarker(const std::string& level) const;
    engine::SpriteBatchNode* getBatch() const { return batch_; }
    engine::Sprite* getBackground() const { return background_; }
    // The first active marker whose level name ends in a digit, or nullptr.
    BattleMarker* getFirstActiveMarker() const;

    void onMarkerPressed(BattleMarker* marker);
    // Shows the preparation dialog for the level over the map (closing hides it, so does Back).
    void startBattlePrepare(Level* level);
    void askRemoveLock(BattleMarker* marker);
    void onLockRemoved(BattleMarker* marker);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    bool inputEnabled_ = false;
    engine::Sprite* background_ = nullptr;
    std::vector<BattleMarker*> markers_;          // in the batch
    std::map<std::string, engine::Node*> paths_;  // until the batch takes their dots
    engine::SpriteBatchNode* batch_ = nullptr;    // a child
    BattleMarker::TouchGate gate_ = std::make_shared<bool>(true);
};

}  // namespace ww
