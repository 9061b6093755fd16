/*
 * Fills a panel whose nodes are supplied by a layout; setters for a node that was not assigned do
 * nothing. The title is fitted to its parent at once, on its own. Body and sub-message share one
 * scale and are placed by layoutTexts, which requestLayout queues so that several text changes
 * cost a single pass. Each pass starts again from baseScale_, set when the message labels are
 * created.
 */
#include "app/DescriptionPad.h"

#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Label.h"
#include "progression/Cost.h"
#include "progression/Money.h"

namespace ww {

DescriptionPad* DescriptionPad::create() {
    return engine::makeAutoreleased<DescriptionPad>();
}

void DescriptionPad::setActionTitle(const std::string& title) {
    if (actionButton_) actionButton_->setTitle(title);
}

void DescriptionPad::setActionEnabled(bool enabled) {
    if (actionButton_) actionButton_->setEnabled(enabled);
}

void DescriptionPad::setActionCallback(std::function<void()> callback) {
    if (actionButton_) actionButton_->setCallback(std::move(callback));
}

void DescriptionPad::setMoney(const Money* money) {
    if (!moneyNode_) return;
    moneyNode_->setVisible(money != nullptr);
    if (money) moneyNode_->setMoney(money, false);
}

void DescriptionPad::setCost(const Cost* cost) {
    // A null cost, or one whose getMoney gives null, hides the money display.
    setMoney(cost ? cost->getMoney() : nullptr);
}

void DescriptionPad::setTitle(const std::string& title) {
    if (!title_) return;
    title_->setString(title);
    // The scale is reset before measuring because the bounding box includes it, and the formula
    // below assumes a width taken at TITLE_SCALE. With a parent 250 wide the room is 200, so a
    // title measuring 260 gets 200 * 0.65 / 260 = 0.5.
    title_->setScale(TITLE_SCALE);
    if (!title_->getParent()) return;
    const float room = title_->getParent()->getContentSize().width - TITLE_SIDE_SPACE;
    const float width = title_->getBoundingBox().size.width;
    if (width > room && width > 0) title_->setScale(room * TITLE_SCALE / width);
}

void DescriptionPad::setTitleColor(const engine::Color3B& color) {
    if (title_) title_->setColor(color);
}

void DescriptionPad::setBody(const std::string& title, const std::string& body) {
    setTitle(title);
    if (!body_) return;
    body_->setScale(baseScale_);
    body_->setString(body);
    // Undoes the hiding done by clear().
    body_->setVisible(true);
    requestLayout();
}

void DescriptionPad::setSubMessage(const std::string& text) {
    if (!subMessage_) return;
    subMessage_->setString(text);
    subMessage_->setScale(baseScale_);
    subMessage_->setVisible(true);
    requestLayout();
}

// Hides the message labels without emptying them; the button keeps its title and callback.
void DescriptionPad::clear() {
    setMoney(nullptr);
    setActionEnabled(false);
    setTitle("");
    if (body_) body_->setVisible(false);
    if (subMessage_) subMessage_->setVisible(false);
}

void DescriptionPad::requestLayout() {
    if (layoutPending_) return;
    layoutPending_ = true;
    // The reference keeps the pad alive until the queued call has run, even if its parent drops it
    // first.
    engine::RefPtr<DescriptionPad> self(this);
    runBeforeNextDraw([self] { self->layoutTexts(); });
}

void DescriptionPad::layoutTexts() {
    // A direct call clears the flag, so the queued one then finds nothing to do.
    if (!layoutPending_ || !body_ || !subMessage_) return;
    layoutPending_ = false;
    const float smallest = baseScale_ * MIN_SCALE_FACTOR;
    float scale = baseScale_;
    for (;;) {
        body_->setScale(scale);
        subMessage_->setScale(scale);
        // Positions are those of top edges and y grows upwards, so the sub-message starts below
        // the scaled body and an unscaled gap. In a box 100 high, at scale 1, a body of 60 and a
        // sub-message of 40 give subY 32 and end at -8; two shrinks to 0.9025 make them fit.
        const float subY = body_->getPositionY() - scale * body_->getContentSize().height - TEXT_GAP;
        subMessage_->setPositionY(subY);
        if (subY - scale * subMessage_->getContentSize().height >= 0) return;
        const float next = scale * SHRINK_STEP;
        // Ends the loop for texts that cannot fit: they stay at the last scale tried, still at or
        // above the minimum.
        if (next < smallest) {
            WW_ASSERT_FAIL("the texts of a description pad do not fit its %.0f-point box",
                           messageBox_ ? messageBox_->getContentSize().height : 0.0f);
            return;
        }
        scale = next;
    }
}

void DescriptionPad::createMessageLabels(engine::Node* box) {
    messageBox_ = box;
    const engine::Size size = box->getContentSize();
    body_ = NodeExtension::createDefaultLabel("", size.width);
    subMessage_ = NodeExtension::createDefaultLabel("", size.width);
    if (!WW_CHECK(body_ && subMessage_, "the default font is missing")) {
        // Cleared together, since the layout needs both labels.
        body_ = subMessage_ = nullptr;
        return;
    }
    baseScale_ = body_->getScale() * TEXT_SCALE;
    for (engine::Label* label : {body_, subMessage_}) {
        label->setColor({255, 255, 255});
        // Anchored at the top left, so that a label's y is its top edge, as layoutTexts assumes.
        label->setAnchorPoint({0, 1});
        label->setScale(baseScale_);
        box->addChild(label);
    }
    body_->setPosition({0, size.height});
}

bool DescriptionPad::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ACTION_BUTTON_MEMBER) {
        actionButton_ = dynamic_cast<MenuButton*>(node);
        // A node of the wrong type is reported and leaves the member null, yet the name still
        // counts as handled.
        WW_CHECK(actionButton_, "\"ActionButton\" of a description pad must be a MenuButton");
    } else if (name == MONEY_NODE_MEMBER) {
        moneyNode_ = dynamic_cast<MoneyNode*>(node);
        WW_CHECK(moneyNode_, "\"MoneyNode\" of a description pad must be a money display");
    } else if (name == TITLE_MEMBER) {
        title_ = engine::Label::asLabel(node);
        WW_CHECK(title_, "\"Title\" of a description pad must be a text label");
    } else if (name == MESSAGE_NODE_MEMBER) {
        // A second box is ignored, as it would replace the labels already in use.
        if (node && !body_) createMessageLabels(node);
    } else {
        return false;
    }
    return true;
}

void DescriptionPad::onLayoutNodeLoaded(engine::Node*) {
    WW_CHECK(actionButton_ && moneyNode_ && title_,
             "a description pad needs \"ActionButton\", \"MoneyNode\" and \"Title\"");
}

}  // namespace ww
