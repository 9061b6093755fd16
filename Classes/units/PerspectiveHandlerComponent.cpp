/*
 * Derives scale, drawing order and collision lines from the owner's y position. The update path
 * compares y with the last value seen and stops early when nothing relevant has changed: first on
 * the height itself, then on the drawing order. Entering the scene bypasses both tests, so that a
 * newly placed node is complete from the start. The collision lines also depend on a tagged
 * battlefield node and are left alone until it can be found.
 */
#include "units/PerspectiveHandlerComponent.h"

#include <cmath>
#include <limits>

#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "physics/CollisionFilter.h"
#include "physics/PhysicsComponent.h"
#include "scene/Director.h"
#include "units/LinesGeometry.h"

namespace ww {

PerspectiveHandlerComponent* PerspectiveHandlerComponent::create(bool updateEveryFrame) {
    auto* component = engine::makeAutoreleased<PerspectiveHandlerComponent>(updateEveryFrame);
    component->setName(COMPONENT_NAME);
    return component;
}

bool PerspectiveHandlerComponent::init(bool updateEveryFrame) {
    updateEveryFrame_ = updateEveryFrame;
    windowHeight_ = engine::Director::getInstance().getWinSize().height;
    return true;
}

void PerspectiveHandlerComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    updateZOrder_ = dictionaryGetBool(dictionary, "UpdateZOrder", true);
    setSizeInLines(dictionaryGetInt(dictionary, "SizeLines", KEEP_LINES));
}

void PerspectiveHandlerComponent::setSizeInLines(int size) {
    const bool known = size == KEEP_LINES || size == ALL_LINES || (size >= 1 && size <= 3);
    if (!WW_CHECK(known, "a body covers 1, 2, 3 or all (-1) lines, not %d", size)) size = KEEP_LINES;
    sizeInLines_ = size;
    updateCollisionData_ = size != KEEP_LINES;
    // No line counts as current now, so the next collision update works out the mask even if the
    // unit has not moved.
    currentLine_ = -1;
}

void PerspectiveHandlerComponent::update(float) {
    performUpdate(false);
}

void PerspectiveHandlerComponent::nodeOnEnter() {
    engine::Node* owner = getOwner();
    if (!owner) return;
    // Only the first entry: a node that moves to another parent is already scaled by depth.
    if (!hasBaseScale_) {
        baseScale_ = owner->getScale();
        hasBaseScale_ = true;
    }
    // A comparison with NaN is false, so the height test in performUpdate() cannot return early.
    lastY_ = std::numeric_limits<float>::quiet_NaN();  // whatever the height, update now
    performUpdate(true);
    // Called directly because performUpdate() stops short when the node already has the right
    // drawing order, which would leave the lines unset.
    updateZOrder();
    if (updateCollisionData_) updateCollisionData();
}

void PerspectiveHandlerComponent::forceUpdate() {
    performUpdate(true);
}

void PerspectiveHandlerComponent::performUpdate(bool forceZOrder) {
    engine::Node* owner = getOwner();
    if (!owner) return;
    const float y = owner->getPositionY();
    // The tolerance grows with the height, to about 0.00006 at y 500, in keeping with float
    // precision.
    if (std::fabs(y - lastY_) <= 1.1920929e-7f * std::fmax(1.0f, std::fabs(y))) return;
    lastY_ = y;
    updateScale();
    // The order is cut to whole pixels: y 120.2 and 120.7 both give -120. A move within that pixel
    // changes the scale but neither the order nor the lines.
    if (owner->getLocalZOrder() == static_cast<int>(-y)) return;
    if (updateZOrder_ || forceZOrder) updateZOrder();
    if (updateCollisionData_) updateCollisionData();
}

void PerspectiveHandlerComponent::updateScale() {
    engine::Node* owner = getOwner();
    if (!owner || windowHeight_ <= 0) return;
    // In a window 640 high, y 320 gives 1.03 - 0.065 = 0.965, multiplied by the scale the node had
    // when it first entered.
    owner->setScale((NEAR_SCALE - SCALE_RANGE * owner->getPositionY() / windowHeight_) * baseScale_);
}

void PerspectiveHandlerComponent::updateZOrder() {
    if (engine::Node* owner = getOwner()) owner->setLocalZOrder(static_cast<int>(-owner->getPositionY()));
}

std::uint32_t PerspectiveHandlerComponent::linesMask(int line, const LinesGeometry& geometry) {
    using Bit = CollisionFilter;
    switch (sizeInLines_) {
        case 1:
            return Bit::lineBit(line);
        case 2:
            return Bit::lineBit(line) | Bit::lineBit(line + 1);
        case 3:
            return Bit::lineBit(line - 1) | Bit::lineBit(line) | Bit::lineBit(line + 1);
        default: {
            // All lines, once: the mask never changes again.
            std::uint32_t mask = 0;
            for (int i = 0; i < geometry.getLinesCount(); ++i) mask |= Bit::lineBit(i);
            updateCollisionData_ = false;
            return mask;
        }
    }
}

void PerspectiveHandlerComponent::updateCollisionData() {
    engine::Node* owner = getOwner();
    if (!owner || !updateCollisionData_) return;
    auto* geometry =
        dynamic_cast<LinesGeometry*>(TagManager::getInstance().getObject(GameTags::BATTLE_FIELD));
    // currentLine_ is untouched here, so a later update tries again once a battlefield is
    // registered.
    if (!geometry) return;
    const int line = geometry->getLineNumber(owner->getPositionY());
    if (line == currentLine_) return;
    const std::uint32_t mask = linesMask(line, *geometry);
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>()) physics->setLinesMask(mask);
    currentLine_ = line;
}

}  // namespace ww
