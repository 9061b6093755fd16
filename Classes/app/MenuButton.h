#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace ww {

// The game's button, laid out in layout files: a content node that shrinks while pressed, an
// optional background that is tinted and an optional title label. It claims (and swallows) one
// touch at a time when enabled and shown, and calls its callback when the touch ends on it; two
// clicks closer than MIN_CLICK_INTERVAL seconds of its own running time give one call. A cancelled
// touch, or one a scroll view above the button took for a drag, only restores the look.
//
// The callback runs inside the touch dispatch: it may hide, disable or remove the button, or the
// whole screen; the button keeps itself alive until the callback returns.
class MenuButton : public engine::Node,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutCustomPropertyAssigner {
public:
    using Callback = std::function<void()>;

    static constexpr const char* LAYOUT_CLASS_NAME = "MenuButton";
    static constexpr const char* CONTENT_MEMBER = "ContentNode";
    static constexpr const char* CONTENT_MEMBER_ALTERNATIVE = "ContentNodeD";
    static constexpr const char* BACKGROUND_MEMBER = "ContentBackground";
    static constexpr const char* TITLE_MEMBER = "TitleLabel";
    static constexpr const char* TITLE_PROPERTY = "Title";
    static constexpr const char* CALLBACK_PROPERTY = "Callback";
    static constexpr const char* PRESS_SOUND = "button.mp3";
    static constexpr float TOUCH_MARGIN = 8;
    static constexpr float MIN_CLICK_INTERVAL = 0.3f;
    static constexpr float PRESSED_SCALE = 0.94f;
    static constexpr float PRESS_SECONDS = 0.2f;
    static constexpr float PRESS_EASE_RATE = 0.5f;
    static constexpr float ENABLE_TINT_SECONDS = 0.15f;
    static constexpr float TITLE_SIDE_SPACE = 10;
    inline static const engine::Color3B PRESSED_TINT{200, 200, 200};
    inline static const engine::Color3B DISABLED_TINT{90, 90, 90};
    inline static const engine::Color3B DISABLED_TITLE{166, 166, 166};

    static MenuButton* create();
    bool init() override;

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Holds the button's touches back without changing its look: a hiding pop-up freezes its
    // buttons so that a second tap during the hide chooses nothing.
    void setTouchesBlocked(bool blocked);
    const Callback& getCallback() const { return callback_; }
    void setFontColor(const engine::Color3B& color);
    void setFontSize(float) {}
    // Places `node` at (content width x relative.x, content height x relative.y) in the content node.
    void addContentItem(engine::Node* node, const engine::Vec2& relative);

    engine::Node* getContentNode() const { return content_; }
    engine::Node* getContentBackground() const { return background_; }
    engine::Node* getTitleLabel() const { return titleLabel_; }
    double getRunningTime() const { return runningTime_; }
    // The area that takes touches, in the parent's space: the bounding box grown by TOUCH_MARGIN.
    engine::Rect getTouchArea() const;

    void onEnter() override;
    void update(float dt) override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;

private:
    bool touchBegan(const engine::Vec2& location);
    void touchEnded(const engine::Vec2& location);
    void showPressed(bool pressed);
    bool isInside(const engine::Vec2& worldLocation) const;
    void updateTitle();

    std::string title_;
    bool enabled_ = true;
    Callback callback_;
    double runningTime_ = 0;
    double lastClickTime_ = 0;
    uint64_t lastUpdateFrame_ = 0;
    engine::Node* content_ = nullptr;  // children of the button's subtree
    engine::Node* background_ = nullptr;
    engine::Node* titleLabel_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
};

}  // namespace ww
