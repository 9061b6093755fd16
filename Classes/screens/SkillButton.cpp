/*
 * Shows one skill's state on the nodes its layout hands over, and passes taps on to a callback.
 * onAssignLayoutMember() fills the part pointers during loading; the setters skip parts that are
 * absent, so a button may lack a badge or a frame, while a missing icon is reported once loading
 * ends. Availability and selection are kept as separate flags and meet in updateLooks(), so they
 * can be set in either order.
 */
#include "screens/SkillButton.h"

#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Skill.h"

namespace ww {

SkillButton* SkillButton::create() {
    return engine::makeAutoreleased<SkillButton>();
}

// A null skill hides the badge but leaves the last icon and level text in place.
void SkillButton::setSkill(Skill* skill) {
    skill_ = skill;
    if (icon_ && skill) NodeExtension::spriteSetImage(icon_, skill->getIcon());
    if (badge_) badge_->setVisible(skill && skill->getLevel() > 0);
    if (level_ && skill)
        level_->setString(skill->isMaxLevel() ? Localization::getInstance()->getString(MAX_TEXT_KEY)
                                              : std::to_string(skill->getLevel()));
    updateLooks();
}

void SkillButton::setAvailable(bool available) {
    available_ = available;
    updateLooks();
}

void SkillButton::setSelected(bool selected) {
    selected_ = selected;
    updateLooks();
    if (!selection_) return;
    selection_->stopAllActions();
    selection_->setVisible(selected);
    if (!selected) return;
    selection_->setScale(SELECTION_SCALE);
    selection_->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(SELECTION_SECONDS, 1)));
}

void SkillButton::updateLooks() {
    const engine::Color3B look = available_ ? engine::Color3B::WHITE : UNAVAILABLE_COLOR;
    for (engine::Node* part : {background_, border_}) {
        if (part) NodeExtension::setColorRecursively(part, look);
    }
    // Selection outranks availability on the icon, while background and border keep showing
    // availability.
    if (icon_) icon_->setColor(selected_ ? SELECTED_COLOR : look);
}

void SkillButton::moveLooksInto(engine::Node* tree) {
    if (!tree) return;
    int order = 0;
    for (engine::Node* part : {background_, border_, static_cast<engine::Node*>(icon_)}) {
        if (part) NodeExtension::moveToNode(part, tree, order);
        // Counts absent parts too, so the icon gets order 2 even without a border.
        ++order;
    }
    if (getParent() == tree) setLocalZOrder(3);
}

bool SkillButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ICON_MEMBER) {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(icon_, "\"%s\" of a skill button must be a sprite", ICON_MEMBER);
    } else if (name == BACKGROUND_MEMBER) {
        background_ = node;
    } else if (name == BORDER_MEMBER) {
        border_ = node;
    } else if (name == BADGE_MEMBER) {
        badge_ = node;
    } else if (name == LEVEL_MEMBER) {
        level_ = engine::Label::asLabel(node);
        WW_CHECK(level_, "\"%s\" of a skill button must be a text label", LEVEL_MEMBER);
    } else if (name == SELECTION_MEMBER) {
        selection_ = node;
        node->setVisible(false);
    } else {
        return false;
    }
    return true;
}

void SkillButton::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(icon_, "a skill button needs \"%s\"", ICON_MEMBER);
    NodeExtension::setupButtonTouchHandlerWithCallback(this, [this] {
        // The callback may rebuild the tree and drop this button; the reference keeps it, and the
        // running callback_, alive until the call returns.
        engine::RefPtr<SkillButton> keep(this);
        if (callback_) callback_(this);
    });
}

}  // namespace ww
