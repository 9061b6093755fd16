/*
 * Loads a battlefield layout, answers where its lines lie and builds the clipped layers for ground
 * marks. While the layout is read, the member hook stores the ground and the stencil; loadField
 * then checks the ground and builds the layers on it. The line methods all start from the ground's
 * lower edge and its height, so they need a ground before their answers mean anything. setupTags
 * comes last, since it tags layers that must already exist.
 */
#include "battle/BattleField.h"

#include <cmath>

#include "base/Log.h"
#include "entity/TagComponent.h"
#include "layout/LayoutReader.h"
#include "media/ClippingNode.h"
#include "media/DrawNode.h"
#include "media/SpriteBatchNode.h"

namespace ww {

BattleField* BattleField::create() {
    return engine::makeAutoreleased<BattleField>();
}

// The class is registered before reading so that the reader can create a BattleField for the
// layout's root. A null root and a root of another class both fail the cast and are reported by
// the same check.
BattleField* BattleField::loadField(const std::string& name) {
    engine::NodeClassLibrary::getShared().registerClass<BattleField>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    engine::Node* root = reader.read(LAYOUT_FOLDER + name);
    auto* field = dynamic_cast<BattleField*>(root);
    if (!WW_CHECK(field, "loadField: \"%s%s\" is no battlefield layout", LAYOUT_FOLDER, name.c_str()))
        return nullptr;
    if (!WW_CHECK(field->getGround(), "loadField: \"%s%s\" has no ground", LAYOUT_FOLDER, name.c_str()))
        return nullptr;
    field->setupGroundEffectsNode();
    return field;
}

// Returns true for both known names even when the node is null; the stored pointer then stays as
// it was.
bool BattleField::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != GROUND_MEMBER && name != STENCIL_MEMBER) return false;
    if (!WW_CHECK(node, "battlefield member \"%s\" is empty", name.c_str())) return true;
    if (name == GROUND_MEMBER)
        setGround(node);
    else
        setStencil(node);
    return true;
}

bool BattleField::onAssignLayoutCustomProperty(engine::Node*, const std::string&, const engine::Variant&) {
    return false;  // the number of lines is the game's, not the layout's
}

engine::Rect BattleField::getGroundBox() const {
    if (!ground_) return {};
    if (ground_->getParent() == this) return ground_->getBoundingBox();
    // A ground nested deeper has a bounding box in its own parent's space, so its rectangle is
    // taken to world space and from there into this node's.
    const engine::AffineTransform groundToField =
        getWorldToNodeTransform().concat(ground_->getNodeToWorldTransform());
    const engine::Size size = ground_->getContentSize();
    return groundToField.apply(engine::Rect(0, 0, size.width, size.height));
}

// Zero without a ground or without lines, which avoids dividing by zero and which getLineNumber
// tests for. A content height of 600 with six lines gives 100.
float BattleField::getLineHeight() const {
    if (!ground_ || linesCount_ <= 0) return 0;
    return ground_->getContentSize().height / static_cast<float>(linesCount_);
}

float BattleField::getLineYPosition(int line) const {
    WW_CHECK(line < linesCount_, "getLineYPosition: line %d of %d", line, linesCount_);
    return getGroundBox().getMinY() + getLineHeight() * static_cast<float>(line);
}

int BattleField::getLineNumber(float y) const {
    const float height = getLineHeight();
    if (height <= 0) return 0;
    return static_cast<int>(std::floor((y - getGroundBox().getMinY()) / height));
}

engine::Vec2 BattleField::getConvertedPosition(const engine::Vec2& point) const {
    // The shift grows with height above the ground's bottom: 126 points up moves x right by about
    // 20, while y is kept.
    return {point.x + (point.y - getGroundBox().getMinY()) / VIEW_ANGLE_TANGENT, point.y};
}

// The clipper has the ground's size and sits at its origin, so marks placed in either layer use
// the ground's own coordinates.
void BattleField::setupGroundEffectsNode() {
    if (!ground_) return;
    const engine::Size size = ground_->getContentSize();
    engine::ClippingNode* clipper = engine::ClippingNode::create();
    clipper->setContentSize(size);
    clipper->setAnchorPoint({0, 0});
    clipper->setPosition({0, 0});
    ground_->addChild(clipper);

    engine::RefPtr<engine::Node> stencil = stencil_;
    if (stencil) {
        // The stencil leaves its place in the layout because from here on it only shapes the
        // clipping. It is made visible since a hidden node would draw no shape.
        stencil->removeFromParentAndCleanup(false);
        stencil->setVisible(true);
    } else {
        // Without a drawn shape the marks are clipped to the ground's rectangle.
        engine::DrawNode* rectangle = engine::DrawNode::create();
        const engine::Color4F white(1, 1, 1, 1);
        rectangle->drawPolygon({{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}}, white,
                               1, white);
        stencil = rectangle;
    }
    clipper->setStencil(stencil);
    clipper->setAlphaThreshold(STENCIL_ALPHA_THRESHOLD);

    engine::Node* batch = engine::SpriteBatchNode::create(GROUND_EFFECTS_TEXTURE, GROUND_EFFECTS_CAPACITY);
    if (!batch) batch = engine::Node::create();  // reported by the texture cache; marks still have a layer
    batch->setAnchorPoint({0, 0});
    batch->setPosition({0, 0});
    clipper->addChild(batch);
    setGroundEffectsBatched(batch);

    engine::Node* common = engine::Node::create();
    common->setAnchorPoint({0, 0});
    common->setPosition({0, 0});
    // Order 1 draws this layer over the batched marks, which are at the default 0.
    clipper->addChild(common, 1);
    setGroundEffectsCommon(common);
}

// Looking for an existing tag first makes repeated calls harmless, and a layer that was not built
// is skipped.
void BattleField::setupTags() {
    if (groundEffectsBatched_ && !groundEffectsBatched_->getComponent(TagComponent::COMPONENT_NAME))
        groundEffectsBatched_->addComponent(TagComponent::create(GROUND_EFFECTS_TAG));
    if (groundEffectsCommon_ && !groundEffectsCommon_->getComponent(TagComponent::COMPONENT_NAME))
        groundEffectsCommon_->addComponent(TagComponent::create(COMMON_GROUND_EFFECTS_TAG));
}

}  // namespace ww
