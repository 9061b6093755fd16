#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "screens/Dialog.h"

namespace ww {

// The wall's repair dialog (layout "Dialogs/RunesDialog"): a few of its runes glow, and the repair
// succeeds when the finger lifts after every glowing rune has been swiped, in any order, in one
// stroke or several. Then the callback runs once and the dialog hides.
//
// A touch counts only when it begins on the content panel; its begin, moves and end each touch
// the first pending rune under the finger.
class RunesDialog : public Dialog {
public:
    using Callback = std::function<void()>;

    static constexpr const char* LAYOUT = "Dialogs/RunesDialog";
    static constexpr const char* LAYOUT_CLASS_NAME = "RunesDialog";
    static constexpr const char* RUNE_MEMBER = "rune";
    static constexpr const char* UNTOUCHED_TIMELINE = "Untouched";
    static constexpr const char* TOUCHED_TIMELINE = "Touched";
    static constexpr const char* APPEAR_SOUND = "wall_repair_dialog.mp3";
    static constexpr const char* DISAPPEAR_SOUND = "wall_repaired.mp3";
    static constexpr const char* RUNE_SOUND = "rune.mp3";

    static RunesDialog* create();
    // Null (reported) when the layout cannot be read or is no repair dialog.
    static RunesDialog* createFromLayout();
    bool init() override;

    // Shows n runes picked at random (all of them when the layout holds fewer).
    void setRunesCountToShow(unsigned count);
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    const std::vector<engine::RefPtr<engine::Node>>& getRunes() const { return runes_; }
    const std::vector<engine::Node*>& getPendingRunes() const { return pending_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

protected:
    void dialogTouchBegan(const engine::Vec2& location) override;
    void dialogTouchMoved(const engine::Vec2& location) override;
    void dialogTouchEnded(const engine::Vec2& location) override;

private:
    void processLocation(const engine::Vec2& location);
    static void runTimeline(engine::Node* rune, const char* name);

    Callback callback_;
    std::vector<engine::RefPtr<engine::Node>> runes_;
    std::vector<engine::Node*> pending_;  // among runes_
    bool tracking_ = false;
};

}  // namespace ww
