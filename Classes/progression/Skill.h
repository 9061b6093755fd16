#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "combat/Effect.h"
#include "progression/Cost.h"
#include "progression/Requirement.h"

namespace ww {

class Spell;

// One levelled skill read from "Skills/<name>.plist" (the name may hold folders; the part after
// the last "/" is the short name). Level i is element i of "Levels", from 0; each level may carry
// "Effects" (given to the holder as permanent effects), "Requirements" (to be met before moving on
// from it) and "Cost" (its price). "DescriptionArgs" fill the description text.
//
// Immutable: a level change makes a new skill (copyWithLevel), so effects handed to a unit are
// taken back by identity from the same object. The effects are prototypes: a skill is held by one
// skills component at a time.
class Skill : public engine::Ref {
public:
    static constexpr const char* FOLDER = "Skills/";

    // Through the data cache; a missing file, or one without levels, is reported and gives nullptr.
    static Skill* create(const std::string& name, int level);
    // The level is held within [0, highest level]; no levels gives nullptr (reported).
    static Skill* create(const std::string& name, const engine::VariantMap& dictionary, int level);
    // The same data at another level, held within the levels as above.
    Skill* copyWithLevel(int level) const;

    const std::string& getName() const { return name_; }
    const std::string& getShortName() const { return shortName_; }
    std::string getIcon() const;
    int getLevel() const { return level_; }
    int getMaxLevel() const { return static_cast<int>(getLevels().size()) - 1; }
    bool isMaxLevel() const { return level_ >= getMaxLevel(); }
    const engine::VariantList& getLevels() const;
    const engine::VariantMap& getCurrentLevelInfo() const;
    const engine::VariantMap& getDictionary() const { return dictionary_; }

    const std::vector<engine::RefPtr<Effect>>& getEffects() const { return effects_; }
    const std::vector<engine::RefPtr<Requirement>>& getRequirements() const { return requirements_; }
    // The price of the current level, or nullptr.
    Cost* getCost() const { return cost_.get(); }

    // The current level grants a spell ("GrantSpell" effect).
    bool isActive() const { return getGrantedSpell() != nullptr; }
    Spell* getGrantedSpell() const;
    // The current level has an "Unavailable" requirement.
    bool isUnavailable() const;
    Effect* getEffectNamed(const std::string& name) const;

    // One text per "DescriptionArgs" element that gives one: the named effect's value for "Key"
    // (x 100 with "ToPercent", plus "BaseValue"; numbers rounded to whole), else "Default".
    const std::vector<std::string>& getDescriptionArgs() const { return descriptionArgs_; }

    bool init(const std::string& name, const engine::VariantMap& dictionary, int level);

private:
    std::vector<std::string> computeDescriptionArgs() const;

    std::vector<engine::RefPtr<Effect>> effects_;
    std::vector<engine::RefPtr<Requirement>> requirements_;
    std::vector<std::string> descriptionArgs_;
    engine::RefPtr<Cost> cost_;
    std::string name_;
    int level_ = 0;
    engine::VariantMap dictionary_;
    std::string shortName_;
};

}  // namespace ww
