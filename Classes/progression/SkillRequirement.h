#pragma once

#include <string>

#include "base/Variant.h"
#include "progression/Requirement.h"

namespace ww {

// { "Class": "Skill", "Skill": name (required), "Level": integer (default 1) }: the unit's
// "Skills" component holds that skill at that level or higher. A unit without one never
// satisfies it.
class SkillRequirement : public Requirement {
public:
    static constexpr const char* CLASS_NAME = "Skill";
    static constexpr const char* SKILL_KEY = "Skill";
    static constexpr const char* LEVEL_KEY = "Level";

    static SkillRequirement* create(const engine::VariantMap& dictionary);

    const std::string& getSkill() const { return skill_; }
    int getLevel() const { return level_; }
    bool isSatisfiedForTarget(const engine::Node* node) const override;

    bool init(const engine::VariantMap& dictionary);

private:
    std::string skill_;
    int level_ = 1;
};

}  // namespace ww
