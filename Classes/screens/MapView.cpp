/*
 * Holds one chapter's battle markers and decides what a press on each of them does. While the
 * layout is read, markers are tied to their levels and path containers are collected by name; once
 * it has loaded, markers and path dots are moved into one sprite batch and the containers are
 * thrown away. Afterwards a press travels from the marker through onMarkerPressed() to either the
 * lock dialog or the battle preparation. Markers without a level stay in the list but hidden, so
 * code that walks the list has to test getLevel().
 */
#include "screens/MapView.h"

#include <cctype>

#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "media/Sprite.h"
#include "media/SpriteBatchNode.h"
#include "platform/FileUtils.h"
#include "progression/Cost.h"
#include "progression/Profile.h"
#include "progression/Reward.h"
#include "screens/LockDialog.h"
#include "screens/PrepareDialog.h"

namespace ww {

MapView* MapView::create() {
    return engine::makeAutoreleased<MapView>();
}

// Markers without a level are passed over; nullptr means that no marker carries this name.
BattleMarker* MapView::getMarker(const std::string& level) const {
    for (BattleMarker* marker : markers_)
        if (marker->getLevel() && marker->getLevel()->getName() == level) return marker;
    return nullptr;
}

BattleMarker* MapView::getFirstActiveMarker() const {
    for (BattleMarker* marker : markers_) {
        // The conditional yields a temporary string, which the reference keeps alive for this pass
        // of the loop.
        const std::string& name = marker->getLevel() ? marker->getLevel()->getName() : std::string();
        // The empty test has to precede back(), which is undefined on an empty string, and the
        // cast keeps a negative char out of std::isdigit. A name ending in "4" counts, one ending
        // in "4b" does not.
        if (marker->getState() == BattleMarker::ACTIVE && !name.empty() &&
            std::isdigit(static_cast<unsigned char>(name.back())))
            return marker;
    }
    return nullptr;
}

// A level counts as locked only while the profile has not recorded its lock as removed, so once
// that is recorded the same marker leads to the preparation.
void MapView::onMarkerPressed(BattleMarker* marker) {
    if (!inputEnabled_ || !marker || !marker->getLevel()) return;
    Level* level = marker->getLevel();
    if (level->hasLock() && !Profile::getInstance()->isLockRemoved(level->getName()))
        askRemoveLock(marker);
    else
        startBattlePrepare(level);
}

void MapView::startBattlePrepare(Level* level) {
    PrepareDialog* dialog = PrepareDialog::createFromLayout(level);
    if (!dialog) return;
    dialog->setCloseCallback([](PrepareDialog* shown) { shown->hide(true); });
    dialog->setAllowHideOnEscape(true);
    dialog->setHideOnPlay(true);
    dialog->show();
}

// Gathers what the dialog shows, the price and the first item among the victory rewards, before it
// is built, so a level without a usable price opens nothing.
void MapView::askRemoveLock(BattleMarker* marker) {
    Level* level = marker->getLevel();
    const engine::VariantMap& definition = level->getDefinition();
    const auto costEntry = definition.find("Cost");
    // An empty price would be affordable: a locked level without one stays locked.
    if (costEntry == definition.end() || !costEntry->second.isMap()) {
        WW_ASSERT_FAIL("locked level \"%s\" has no \"Cost\"", level->getName().c_str());
        return;
    }
    engine::RefPtr<Cost> cost = Cost::create(costEntry->second.asValueMap());
    if (!cost) return;
    // Stays null when no reward is an item, and is passed to the dialog like that.
    Reward* itemReward = nullptr;
    for (const auto& reward : level->getVictoryRewards())
        if (reward->getKind() == Reward::ITEM) {
            itemReward = reward.get();
            break;
        }
    LockDialog* dialog = LockDialog::createFromLayout();
    if (!dialog) return;
    dialog->setup(cost.get(), itemReward, level->getName());
    dialog->setDeclineButtonTitle(Localization::getInstance()->getString("Cancel"));
    // Keeps the marker alive for as long as the callback exists, since the unlock may come much
    // later than this call.
    engine::RefPtr<BattleMarker> held(marker);
    dialog->setUnlockCallback([this, held] { onLockRemoved(held.get()); });
    dialog->show();
}

// Refreshes the marker only; the battle is not started, the player has to press again.
void MapView::onLockRemoved(BattleMarker* marker) {
    if (marker) marker->updateState();
}

// The order of the tests matters: a marker and its path share one member name, so the node's type
// tells them apart before the tag is looked at.
bool MapView::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == BACKGROUND_MEMBER) {
        background_ = dynamic_cast<engine::Sprite*>(node);
        return true;
    }
    if (auto* marker = dynamic_cast<BattleMarker*>(node)) {
        // Markers of levels still to come stay hidden until their files exist.
        if (engine::FileUtils::getInstance().isFileExist(Level::LEVELS_DIRECTORY + name +
                                                         Level::FILE_EXTENSION))
            if (Level* level = Level::create(name)) marker->setLevel(level);
        if (!marker->getLevel()) marker->setVisible(false);
        // Each marker is handed the same shared flag, not one of its own.
        marker->setAvailabilityTouchFlag(gate_);
        marker->setCallback([this](BattleMarker* pressed) { onMarkerPressed(pressed); });
        markers_.push_back(marker);
        return true;
    }
    if (node->getTag() == PATH_TAG) {
        paths_[name] = node;
        return true;
    }
    return false;
}

// The first marker's texture decides what can be batched; sprites with another texture stay
// ordinary children. Without a texture batch_ stays null, which is why users of getBatch() test
// it.
void MapView::onLayoutNodeLoaded(engine::Node*) {
    WW_CHECK(background_, "a map has no \"%s\"", BACKGROUND_MEMBER);
    engine::Texture2D* texture = markers_.empty() ? nullptr : markers_.front()->getTexture();
    if (!WW_CHECK(texture, "a map without battle markers has no marker batch")) return;
    batch_ = engine::SpriteBatchNode::createWithTexture(texture, markers_.size() * 8);
    // Walks a copy, because moving a sprite out changes the list of children.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || sprite->getTexture() != texture) continue;
        // Between the old parent and the batch this may be the only reference to the sprite.
        engine::RefPtr<engine::Node> held(sprite);
        const int z = sprite->getLocalZOrder();
        sprite->removeFromParentAndCleanup(false);
        batch_->addChild(sprite, z);
    }
    for (BattleMarker* marker : markers_) {
        if (!marker->getLevel()) continue;
        // A marker finds its path through its level's name; a marker with no path simply gets no
        // dots.
        const auto path = paths_.find(marker->getLevel()->getName());
        if (path == paths_.end()) continue;
        std::vector<engine::Sprite*> dots;
        for (engine::Node* child : std::vector<engine::Node*>(path->second->getChildren())) {
            auto* dot = dynamic_cast<engine::Sprite*>(child);
            if (!dot || dot->getTexture() != texture) continue;
            engine::RefPtr<engine::Node> held(dot);
            // The path container may sit anywhere in the map: the dot keeps its place in it.
            const engine::Vec2 inMap =
                convertToNodeSpace(path->second->convertToWorldSpace(dot->getPosition()));
            dot->removeFromParentAndCleanup(false);
            // A dot at (10, 5) in an unscaled, unturned container at (100, 50) lands at (110, 55).
            dot->setPosition(inMap);
            // Markers keep the order they had in the layout, so the dots lie below them as long as
            // that order is above DOTS_Z_ORDER.
            batch_->addChild(dot, DOTS_Z_ORDER);
            dots.push_back(dot);
        }
        marker->setPathDots(dots);
        marker->setPathVisible(marker->getState() != BattleMarker::UNAVAILABLE, false);
    }
    // Comes after the loop, since converting a dot's position needs its container still in the
    // map. Paths that no marker claimed go as well, with their dots.
    for (const auto& [name, path] : paths_) path->removeFromParent();
    paths_.clear();
    // The batch is added without a position or scale, so a marker's position is still a point of
    // the map, as MapScene::runAppearAnimation() expects when it centres on one.
    addChild(batch_);
}

}  // namespace ww
