/*
 * Reads a skill name and a minimum level, then tests a node by asking its skills component for the
 * level it holds.
 */
#include "progression/SkillRequirement.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/SkillLevels.h"
#include "scene/Component.h"
#include "scene/Node.h"

namespace ww {

SkillRequirement* SkillRequirement::create(const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<SkillRequirement>(dictionary);
}

bool SkillRequirement::init(const engine::VariantMap& dictionary) {
    skill_ = dictionaryGetString(dictionary, SKILL_KEY, "");
    // A missing name is only reported. The object is still made, and the test below then fails for
    // every unit, so what it gates stays locked.
    WW_CHECK(!skill_.empty(), "skill requirement without a skill name");
    level_ = dictionaryGetInt(dictionary, LEVEL_KEY, 1);
    return true;
}

bool SkillRequirement::isSatisfiedForTarget(const engine::Node* node) const {
    if (!node || skill_.empty()) return false;
    const auto* skills = dynamic_cast<const SkillLevels*>(node->getComponent(SkillLevels::COMPONENT_NAME));
    // A skill not learnt reads -1, which fails against the default level of 1.
    return skills && skills->getSkillLevel(skill_) >= level_;
}

}  // namespace ww
