#pragma once

#include <string>

#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Label;
}

namespace ww {

class Cost;
class MenuButton;
class Money;
class MoneyNode;

// A panel that describes something on offer: a title, a body text and a sub-message inside the
// optional "MessageNode" box, a money display ("MoneyNode") and an action button ("ActionButton").
// The texts shrink together in SHRINK_STEP steps until the sub-message ends inside the box; that
// layout runs once before the next drawing after a text changed. Without "MessageNode" the pad
// shows its title only and ignores the body and the sub-message.
class DescriptionPad : public engine::Node,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "DescriptionPad";
    static constexpr const char* ACTION_BUTTON_MEMBER = "ActionButton";
    static constexpr const char* MONEY_NODE_MEMBER = "MoneyNode";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* MESSAGE_NODE_MEMBER = "MessageNode";
    static constexpr float TEXT_SCALE = 0.9f;  // of the default label scale
    static constexpr float TITLE_SCALE = 0.65f;
    static constexpr float TITLE_SIDE_SPACE = 50;
    static constexpr float TEXT_GAP = 8;
    static constexpr float SHRINK_STEP = 0.95f;
    // A box too small for any text stops the shrinking here (a quarter of the base scale).
    static constexpr float MIN_SCALE_FACTOR = 0.25f;

    static DescriptionPad* create();

    void setActionTitle(const std::string& title);
    void setActionEnabled(bool enabled);
    void setActionCallback(std::function<void()> callback);
    // nullptr hides the money display.
    void setMoney(const Money* money);
    void setCost(const Cost* cost);
    void setTitle(const std::string& title);
    void setTitleColor(const engine::Color3B& color);
    void setBody(const std::string& title, const std::string& body);
    void setSubMessage(const std::string& text);
    void clear();

    // Lays the texts out now if a change waits for it (otherwise this runs before the next drawing).
    void layoutTexts();

    MenuButton* getActionButton() const { return actionButton_; }
    MoneyNode* getMoneyNode() const { return moneyNode_; }
    engine::Label* getTitleLabel() const { return title_; }
    engine::Label* getBodyLabel() const { return body_; }
    engine::Label* getSubMessageLabel() const { return subMessage_; }
    float getBaseScale() const { return baseScale_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // Reports missing required members.
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void createMessageLabels(engine::Node* box);
    void requestLayout();

    MenuButton* actionButton_ = nullptr;  // all in this node's subtree
    MoneyNode* moneyNode_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Node* messageBox_ = nullptr;
    engine::Label* body_ = nullptr;
    engine::Label* subMessage_ = nullptr;
    float baseScale_ = 1;
    bool layoutPending_ = false;
};

}  // namespace ww
