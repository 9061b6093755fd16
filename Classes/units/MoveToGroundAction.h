#pragma once

#include <string>

#include "actions/Action.h"
#include "app/GameEvents.h"

namespace ww {

// Moves the node, at once, under the node registered with the tag manager under its node name
// (the ground-marks layer by default), keeping its place on screen. A name under which no node
// is registered is reported and the node stays where it is. No reverse.
class MoveToGroundAction : public engine::ActionInstant {
public:
    static constexpr const char* DEFAULT_NODE_NAME = GameTags::COMMON_GROUND_EFFECTS;

    static MoveToGroundAction* create(const std::string& nodeName = DEFAULT_NODE_NAME);
    bool init(const std::string& nodeName);

    MoveToGroundAction* clone() const override;
    void update(float t) override;

    void setNodeName(const std::string& name) { nodeName_ = name; }
    const std::string& getNodeName() const { return nodeName_; }

private:
    std::string nodeName_ = DEFAULT_NODE_NAME;
};

}  // namespace ww
