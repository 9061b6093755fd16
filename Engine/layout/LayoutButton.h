#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "media/SpriteFrame.h"
#include "scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;
class Sprite;

// The layout's plain button: a picture per state (normal, selected while pressed, disabled), an
// optional title label, and a callback run when a touch that began on the button ends on it.
// The hit area is the bounding box; a claimed touch is swallowed. The content size follows the
// normal frame unless set.
class LayoutButton : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    static LayoutButton* create();
    LayoutButton();
    ~LayoutButton() override;
    bool init() override;

    void setNormalFrame(SpriteFrame* frame);
    void setSelectedFrame(SpriteFrame* frame);
    void setDisabledFrame(SpriteFrame* frame);
    SpriteFrame* getNormalFrame() const { return normal_.get(); }
    SpriteFrame* getSelectedFrame() const { return selected_.get(); }
    SpriteFrame* getDisabledFrame() const { return disabled_.get(); }

    // Creates the title label on first use (bitmap font `fntFile`); nullptr when the font is missing.
    Label* setTitle(const std::string& fntFile, const std::string& text);
    void setTitleText(const std::string& text);
    Label* getTitleLabel() const { return title_; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }

    void setContentSize(const Size& size) override;
    void onEnter() override;

private:
    bool isShownWithAncestors() const;
    bool isInside(const Vec2& worldPoint) const;
    void setHighlighted(bool highlighted);
    void updateLook();
    void layoutChildren();

    RefPtr<SpriteFrame> normal_, selected_, disabled_;
    Sprite* picture_ = nullptr;
    Label* title_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Callback callback_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool sizeFromLayout_ = false;
};

}  // namespace engine
