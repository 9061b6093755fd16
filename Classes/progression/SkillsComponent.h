#pragma once

#include <string>
#include <vector>

#include "base/Variant.h"
#include "entity/BaseComponent.h"
#include "progression/Serializable.h"
#include "progression/Skill.h"
#include "progression/SkillLevels.h"

namespace ww {

class EffectsComponent;

// The skills a hero or a wall has learnt, in order, each held once. While attached, every held
// skill's effects are permanent effects of the owner (its effects component is added when
// missing); skills added before attaching give nothing until they are added again. Saved with its
// unit through Profile::updateHero / updateWall.
//
// { "Skills": [{ "Name" (file under "Skills/"), "Level" (default 0) }] }.
class SkillsComponent : public BaseComponent, public Serializable, public SkillLevels {
public:
    static constexpr const char* COMPONENT_NAME = SkillLevels::COMPONENT_NAME;

    static SkillsComponent* create();
    bool init() { return true; }

    // Adds each listed skill in order; skills that do not load are skipped.
    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void toValueMap(engine::VariantMap& dictionary) const override;

    const std::vector<engine::RefPtr<Skill>>& getSkills() const { return skills_; }
    // By full name, else the first whose short name is `name`; nullptr when neither.
    Skill* getSkill(const std::string& name) const;
    // -1 for a skill not held.
    int getLevelOfSkill(const std::string& name) const;
    int getSkillLevel(const std::string& skill) const override { return getLevelOfSkill(skill); }

    // Replaces a held skill of the same name (and its effects); nullptr adds nothing.
    void addSkill(Skill* skill);
    void removeSkill(Skill* skill);
    // A skill not held is added at `level` (when its file loads). A held one moves to `level` when
    // that is within its levels and its current level's requirements hold for the owner; otherwise
    // nothing changes.
    void setLevelForSkill(const std::string& name, int level);

private:
    EffectsComponent* getEffectsComponent(bool createMissing) const;

    std::vector<engine::RefPtr<Skill>> skills_;
};

}  // namespace ww
