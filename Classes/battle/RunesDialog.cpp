/*
 * Turns a set of rune nodes into a swipe puzzle. The layout hands its runes over one by one and
 * they stay hidden until setRunesCountToShow draws some of them into the pending list. The touch
 * handlers pass positions to processLocation, which takes runes off that list, and the end of a
 * stroke looks whether it is empty. The layout must therefore be read before runes are drawn, as
 * there is nothing to draw from earlier.
 */
#include "battle/RunesDialog.h"

#include <algorithm>

#include "app/AudioHandler.h"
#include "app/Random.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "layout/LayoutReader.h"

namespace ww {

RunesDialog* RunesDialog::create() {
    return engine::makeAutoreleased<RunesDialog>();
}

RunesDialog* RunesDialog::createFromLayout() {
    // The class has to be registered before the read, so that the reader can build this type for
    // the layout's class name.
    engine::NodeClassLibrary::getShared().registerClass<RunesDialog>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<RunesDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no repair dialog", LAYOUT);
    return dialog;
}

bool RunesDialog::init() {
    if (!Dialog::init()) return false;
    setAppearSound(APPEAR_SOUND);
    setDisappearSound(DISAPPEAR_SOUND);
    return true;
}

// The layout may use the member name for several nodes, and each one is appended. A null rune
// still returns true, as the name is handled here.
bool RunesDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != RUNE_MEMBER) return Dialog::onAssignLayoutMember(name, node);
    if (!WW_CHECK(node, "an empty rune")) return true;
    node->setVisible(false);
    runes_.push_back(node);
    return true;
}

void RunesDialog::runTimeline(engine::Node* rune, const char* name) {
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(rune))
        if (animations->hasTimeline(name)) animations->runAnimation(name);
}

void RunesDialog::setRunesCountToShow(unsigned count) {
    for (const auto& rune : runes_) rune->setVisible(false);
    pending_.clear();
    // More than the layout holds shows all of them (drawing on would never end).
    count = std::min<unsigned>(count, static_cast<unsigned>(runes_.size()));
    // Draws by retrying: visibility marks a rune as already drawn, which is why all were hidden
    // first. With 5 runes and a count of 3, a repeated index is skipped until 3 different ones are
    // pending.
    while (pending_.size() < count) {
        engine::Node* rune =
            runes_[static_cast<std::size_t>(ww::rand(static_cast<int>(runes_.size())))].get();
        if (rune->isVisible()) continue;
        rune->setVisible(true);
        runTimeline(rune, UNTOUCHED_TIMELINE);
        pending_.push_back(rune);
    }
}

void RunesDialog::dialogTouchBegan(const engine::Vec2& location) {
    engine::Node* content = getContentNode();
    if (!content || !content->getParent()) {
        tracking_ = false;
        return;
    }
    // A bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space, not the panel's own.
    tracking_ = content->getBoundingBox().containsPoint(content->getParent()->convertToNodeSpace(location));
    if (tracking_) processLocation(location);
}

void RunesDialog::dialogTouchMoved(const engine::Vec2& location) {
    if (tracking_) processLocation(location);
}

void RunesDialog::dialogTouchEnded(const engine::Vec2& location) {
    if (!tracking_) return;
    tracking_ = false;
    // The lifting point counts too, so it can take the last rune just before the check below.
    processLocation(location);
    if (!callback_ || !pending_.empty() || !isShown()) return;
    // Moved out and cleared before the call, so a callback that sets a new one doesn't replace the
    // function being run.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    callback();
    hide(true);
}

void RunesDialog::processLocation(const engine::Vec2& location) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        engine::Node* rune = *it;
        const engine::Vec2 local =
            rune->getParent() ? rune->getParent()->convertToNodeSpace(location) : location;
        if (!rune->getBoundingBox().containsPoint(local)) continue;
        // Erasing invalidates the iterator, so the loop must not go on; one position takes at most
        // one rune.
        pending_.erase(it);
        runTimeline(rune, TOUCHED_TIMELINE);
        AudioHandler::getInstance()->playEffect(RUNE_SOUND);
        return;
    }
}

}  // namespace ww
