#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "units/LinesGeometry.h"

namespace ww {

// The ground a battle is fought on, read from the layout "Battle Field/" + name: a ground picture
// divided into six horizontal lines counted from its bottom, and two layers for ground marks
// (blood stains, scorch marks) drawn on the ground under every unit and clipped to its shape.
//
// Line geometry is measured on the ground's bounding box in this node's space, so a battlefield
// that is moved or stretched as a whole keeps its lines; the number of lines is fixed whatever the
// layout says.
class BattleField : public engine::Node,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutCustomPropertyAssigner,
                    public engine::LayoutNodeLoadedListener,
                    public LinesGeometry {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "BattleField";
    static constexpr const char* LAYOUT_FOLDER = "Battle Field/";
    static constexpr const char* GROUND_MEMBER = "ground";
    static constexpr const char* STENCIL_MEMBER = "Stencil";
    static constexpr const char* BATTLE_FIELD_TAG = "BattleField";
    static constexpr const char* GROUND_TAG = "Ground";
    static constexpr const char* GROUND_EFFECTS_TAG = "GroundEffects";
    static constexpr const char* COMMON_GROUND_EFFECTS_TAG = "CommonGroundEffects";
    static constexpr const char* GROUND_EFFECTS_TEXTURE = "Images/Common.png";
    static constexpr int GROUND_EFFECTS_CAPACITY = 50;
    static constexpr float STENCIL_ALPHA_THRESHOLD = 0.05f;
    static constexpr int LINES_COUNT = 6;
    // The slant of the field's depth direction (81 degrees); a front drawn on the ground leans
    // right by one point for every VIEW_ANGLE_TANGENT points of height.
    static constexpr float VIEW_ANGLE_IN_RADIANS = 1.4137167f;
    static constexpr float VIEW_ANGLE_TANGENT = 6.3137507f;

    // The battlefield of that name with its ground-mark layers, or null (reported) when the
    // layout is missing, its root is not a battlefield or it has no ground.
    static BattleField* loadField(const std::string& name);
    static BattleField* create();

    int getLinesCount() const override { return linesCount_; }
    virtual void setLinesCount(int count) { linesCount_ = count; }
    virtual engine::Node* getGround() const { return ground_.get(); }
    virtual void setGround(engine::Node* ground) { ground_ = ground; }
    virtual engine::Node* getStencil() const { return stencil_.get(); }
    virtual void setStencil(engine::Node* stencil) { stencil_ = stencil; }
    virtual engine::Node* getGroundEffectsBatched() const { return groundEffectsBatched_.get(); }
    virtual void setGroundEffectsBatched(engine::Node* node) { groundEffectsBatched_ = node; }
    virtual engine::Node* getGroundEffectsCommon() const { return groundEffectsCommon_.get(); }
    virtual void setGroundEffectsCommon(engine::Node* node) { groundEffectsCommon_ = node; }

    float getLineHeight() const override;
    // Base y of a line; a line past the last is reported and computed all the same.
    float getLineYPosition(int line) const override;
    // The line a height lies on: negative below the ground, LINES_COUNT or more above it.
    int getLineNumber(float y) const override;
    // Where something standing at p.y meets the slanted front whose foot is at x = p.x.
    engine::Vec2 getConvertedPosition(const engine::Vec2& point) const;
    // The ground's bounding box in this node's space (empty without a ground).
    engine::Rect getGroundBox() const;

    // The clipping node on the ground, its stencil and the two mark layers (done by loadField).
    void setupGroundEffectsNode();
    // Publishes the two mark layers under their tags (the battle does it when it starts).
    void setupTags();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;
    void onLayoutNodeLoaded(engine::Node*) override {}

private:
    int linesCount_ = LINES_COUNT;
    engine::RefPtr<engine::Node> ground_;
    engine::RefPtr<engine::Node> stencil_;
    engine::RefPtr<engine::Node> groundEffectsBatched_;
    engine::RefPtr<engine::Node> groundEffectsCommon_;
};

}  // namespace ww
