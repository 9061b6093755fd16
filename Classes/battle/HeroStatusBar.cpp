/*
 * Drives a hero panel whose child nodes are handed over by the layout loader, so the setters do
 * nothing until their member has been assigned. The bars keep no separate value: the share lives
 * in the node's anchor. Effect icons form a left-to-right row in which x positions, not child
 * order, decide who comes next.
 */
#include "battle/HeroStatusBar.h"

#include <algorithm>
#include <vector>

#include "actions/Actions.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Sprite.h"

namespace ww {

namespace {

// Sorts a copy, so the container's own child order stays as it was; icons at equal x keep their
// child order.
std::vector<engine::Node*> sortedByX(const engine::Node* container) {
    std::vector<engine::Node*> children(container->getChildren().begin(), container->getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
    return children;
}

}  // namespace

HeroStatusBar* HeroStatusBar::create() {
    return engine::makeAutoreleased<HeroStatusBar>();
}

bool HeroStatusBar::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == PORTRAIT_MEMBER) {
        portrait_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(portrait_, "the status bar's \"Portret\" is no sprite");
    } else if (name == HEALTH_MEMBER) {
        health_ = node;
    } else if (name == AMMO_MEMBER) {
        ammo_ = node;
    } else if (name == EFFECTS_MEMBER) {
        effects_ = node;
    } else {
        // False tells the caller that the name is not one of this panel's members.
        return false;
    }
    return true;
}

void HeroStatusBar::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(portrait_ && health_ && ammo_ && effects_,
             "the status bar needs \"Portret\", \"Health\", \"Ammo\" and \"Effects\"");
}

void HeroStatusBar::setPortret(const std::string& heroName) {
    if (portrait_) NodeExtension::spriteSetImage(portrait_, PORTRAIT_FRAME_PREFIX + heroName + ".png");
}

void HeroStatusBar::setHealth(float share) {
    // The anchor moves while the position stays: a share of 0.25 gives anchor x 0.75, shifting the
    // bar left by three quarters of its width.
    if (health_) health_->setAnchorPoint({1 - std::clamp(share, 0.0f, 1.0f), health_->getAnchorPoint().y});
}

void HeroStatusBar::setAmmo(float share) {
    if (ammo_) ammo_->setAnchorPoint({1 - std::clamp(share, 0.0f, 1.0f), ammo_->getAnchorPoint().y});
}

float HeroStatusBar::getAmmoShare() const {
    return ammo_ ? 1 - ammo_->getAnchorPoint().x : 1;
}

engine::Vec2 HeroStatusBar::getNextEffectPosition() const {
    if (!effects_) return {};
    const std::vector<engine::Node*> children = sortedByX(effects_);
    float x = 0;
    if (!children.empty()) {
        const engine::Node* last = children.back();
        // Uses the scaled width: an icon at x 0, 80 wide at scale 0.5, puts the next one at 47.
        x = last->getPositionX() + last->getContentSize().width * last->getScaleX() + EFFECT_SPACING;
    }
    return effects_->convertToWorldSpace({x, effects_->getContentSize().height / 2});
}

void HeroStatusBar::addDurationEffect(engine::Node* icon, float duration) {
    if (!effects_ || !WW_CHECK(icon, "no effect icon")) return;
    icon->setAnchorPoint({0, 0.5f});
    // Must run before addChild, or the new icon would be counted as the last in the row.
    icon->setPosition(effects_->convertToNodeSpace(getNextEffectPosition()));
    effects_->addChild(icon);
    const float height = icon->getContentSize().height;
    // Fits the icon to the row's height; an icon of zero height keeps its scale, avoiding a
    // division by zero.
    if (height > 0) icon->setScale(effects_->getContentSize().height / height);
    if (duration <= 0) return;
    // Removal precedes the rebuild so that the faded icon no longer takes up a place.
    icon->runAction(engine::Sequence::create(engine::FadeOut::create(duration), engine::RemoveSelf::create(),
                                             engine::CallFunc::create([this] { rebuildEffectsList(); })));
}

void HeroStatusBar::clearEffects() {
    if (effects_) effects_->removeAllChildren();
}

void HeroStatusBar::rebuildEffectsList() {
    if (!effects_) return;
    float x = 0;
    for (engine::Node* child : sortedByX(effects_)) {
        child->runAction(engine::MoveTo::create(REBUILD_SECONDS, {x, child->getPositionY()}));
        x += child->getContentSize().width * child->getScaleX() + EFFECT_SPACING;
    }
}

}  // namespace ww
