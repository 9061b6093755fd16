#pragma once

#include <string>

namespace ww {

// What a unit's "Skills" component tells about the skills it has learnt. Requirements ask through
// this, so they do not depend on the skills component itself.
class SkillLevels {
public:
    static constexpr const char* COMPONENT_NAME = "Skills";

    virtual ~SkillLevels() = default;
    // 0 for a skill not learnt.
    virtual int getSkillLevel(const std::string& skill) const = 0;
};

}  // namespace ww
