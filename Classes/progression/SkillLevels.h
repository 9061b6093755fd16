#pragma once

#include <string>

namespace ww {

// What a unit's "Skills" component (SkillsComponent) tells about the skills it has learnt.
// Requirements ask through this, so that tests can stand in for the component.
class SkillLevels {
public:
    static constexpr const char* COMPONENT_NAME = "Skills";

    virtual ~SkillLevels() = default;
    // -1 for a skill not learnt.
    virtual int getSkillLevel(const std::string& skill) const = 0;
};

}  // namespace ww
