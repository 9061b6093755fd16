#pragma once

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace ww {

// One of the wall's stacked blocks, read from the wall layout: its picture ("Wall", faded as the
// part is damaged) and its crack ("Crack", tinted from white to dark red).
class WallPart : public engine::Node, public engine::LayoutMemberAssigner {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "WallPart";
    static constexpr const char* WALL_MEMBER = "Wall";
    static constexpr const char* CRACK_MEMBER = "Crack";

    static WallPart* create();

    virtual engine::Node* getCrack() const { return crack_.get(); }
    virtual engine::Node* getWallRenderer() const { return wallRenderer_.get(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    engine::RefPtr<engine::Node> wallRenderer_;
    engine::RefPtr<engine::Node> crack_;
};

}  // namespace ww
