#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "media/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace ww {

class Level;

// One level on the chapter map: a sprite whose layout timelines show its state ("Locked",
// "Active", "Completed", each with a "Glow" twin while a finger is down), with the dotted path
// that leads to it. The state follows the profile each time the marker enters the scene:
// completed beats everything, then unmet requirements (unavailable: hidden with its path), then an
// unremoved lock, else active. A marker that turns available shows its path dot by dot, then
// itself with a small pop and NEW_LEVEL_SOUND, once.
//
// Touches are not swallowed (the map's scroll view gets the same touch). A gate shared by all
// markers of a map lets one marker follow a touch at a time. A tap is a touch that ends inside the
// marker without a drag: neither a cancelled touch nor a drag (of the marker's own finger or of a
// scroll view above it) runs the callback.
//
// Ownership: the path dots live in the map's batch; the marker keeps plain pointers to them, valid
// while the map lives. The callback runs on the main thread and may open a dialog or leave the scene.
class BattleMarker : public engine::Sprite, public engine::LayoutMemberAssigner {
public:
    using Callback = std::function<void(BattleMarker*)>;
    using TouchGate = std::shared_ptr<bool>;  // true while open

    static constexpr const char* LAYOUT_CLASS_NAME = "BattleMarker";
    static constexpr const char* CIRCLE_MEMBER = "Circle";
    static constexpr const char* GLOW_MEMBER = "Glow";
    static constexpr const char* HIGHLIGHT_SUFFIX = "Glow";
    static constexpr const char* NEW_LEVEL_SOUND = "new_level.mp3";
    static constexpr float DOT_STEP_SECONDS = 0.3f;
    static constexpr float DOT_FADE_SECONDS = 0.4f;
    static constexpr float APPEAR_FADE_SECONDS = 0.2f;
    static constexpr float POP_SECONDS = 0.15f;
    static constexpr float POP_SCALE = 1.2f;
    static constexpr float TAP_TRAVEL = 10;  // points a finger may move and still tap

    enum State { NONE = 0, UNAVAILABLE = 1, LOCKED = 2, ACTIVE = 3, COMPLETED = 4 };
    static const char* getStateWord(int state);
    // The state a level has in the profile now.
    static int computeState(const Level* level);

    static BattleMarker* create();
    BattleMarker();
    ~BattleMarker() override;
    bool init() override;
    void onEnter() override;

    void setLevel(Level* level);
    Level* getLevel() const { return level_.get(); }
    int getState() const { return state_; }
    bool isHighlighted() const { return highlighted_; }
    // Only while in the running scene.
    void updateState();
    void updateView();
    void setHighlighted(bool highlighted);
    void setPathDots(std::vector<engine::Sprite*> dots) { dots_ = std::move(dots); }
    const std::vector<engine::Sprite*>& getPathDots() const { return dots_; }
    void setPathVisible(bool visible, bool animated, std::function<void()> callback = {});
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setAvailabilityTouchFlag(TouchGate gate) { gate_ = std::move(gate); }
    // The timeline the view shows now (state word + highlight suffix).
    std::string getViewTimelineName() const;

    // The marker's touch listener calls these; tests may too.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch, bool cancelled);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    void appearAsNew();
    void releaseGate();

    engine::RefPtr<Level> level_;
    int state_ = NONE;
    bool highlighted_ = false;
    bool following_ = false;  // a touch began on this marker
    bool moved_ = false;      // and travelled too far to be a tap
    std::vector<engine::Sprite*> dots_;
    Callback callback_;
    TouchGate gate_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};

}  // namespace ww
