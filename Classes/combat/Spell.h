#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "combat/Effect.h"
#include "combat/SpellChargeListener.h"
#include "entity/Prefab.h"

namespace ww {

// A data-defined ability with a recharge time: cast at a target when charged, it launches its
// projectile carrying the effects of its level. Spells are shared, not copied (clone() is the spell
// itself); a level is an index into "Levels" from 0, and a caster's spells are at level 1 or more.
//
// Data keys: "Name", "Targeting" ({"Type": "Position" | "Node" | "Self" | "Wall" | "Hero",
// "Team": "Enemy" | "Ally"}), "Projectile" (prefab), "Levels" (list of {"Cooldown", "Effects",
// "Overrides"}), "Cooldown" (1; the level's wins), "Icon", "Animation" (""), "AimFrame" ("target"),
// "Resources".
//
// Charge listeners are not owned; each removes itself before it goes. A listener may add or remove
// spells of the caster, or itself, from inside its callback.
class Spell : public engine::Ref {
public:
    enum TargetingTeam { TEAM_ENEMY = 0, TEAM_ALLY = 1 };
    enum TargetingType { TYPE_POSITION = 0, TYPE_NODE = 1, TYPE_SELF = 2, TYPE_WALL = 3, TYPE_HERO = 4 };
    static constexpr const char* FOLDER = "Spells/";
    static constexpr const char* DEFAULT_AIM_FRAME = "target";
    // Progress this close to 1 counts as charged.
    static constexpr float READY_TOLERANCE = 0.0001f;

    // "Spells/<name>.plist" through the data cache (a name with a folder or ".plist" is taken as is).
    static Spell* create(const std::string& file, int level);
    // A level outside "Levels" is reported; the spell is still made, reading the last entry.
    static Spell* create(const engine::VariantMap& dictionary, int level);
    Spell* clone() { return this; }
    // The same data at another level; nullptr when "Levels" has no such entry.
    Spell* copyWithLevel(int level) const;

    const engine::VariantList& getLevels() const;
    int getMaxLevel() const { return static_cast<int>(getLevels().size()); }
    int getLevel() const { return level_; }
    // The level's entry (the last one for a level past the list; empty without levels).
    const engine::VariantMap& getCurrentLevelInfo() const;
    // The current level's effects, built on first use.
    const std::vector<engine::RefPtr<Effect>>& getImpacts();
    Effect* getEffectNamed(const std::string& name);
    const engine::VariantMap& getProjectileOverrides() const;
    std::string getIcon() const;
    std::string getAnimationName() const;
    std::string getAimFrameName() const;
    std::vector<std::string> getRequiredGameplayResources() const;

    const std::string& getName() const { return name_; }
    int getTargetingType() const { return targetingType_; }
    int getTargetingTeam() const { return targetingTeam_; }
    Prefab* getProjectile() const { return projectile_.get(); }
    float getCooldown() const { return cooldown_; }
    float getCharge() const { return charge_; }
    const engine::VariantMap& getData() const { return data_; }

    bool isReady() const { return cooldown_ <= charge_; }
    // Adds charging time while not charged, telling the listeners min(charge / cooldown, 1).
    void charge(float seconds);
    // Back to no charge; the listeners hear 0.
    void didUsed();
    void addChargeListener(SpellChargeListener* listener);
    void removeChargeListener(SpellChargeListener* listener);

    bool init(const engine::VariantMap& dictionary, int level);

private:
    void notifyProgress(float progress);

    float charge_ = 0;
    std::vector<SpellChargeListener*> chargeListeners_;
    int targetingTeam_ = TEAM_ENEMY;
    int targetingType_ = TYPE_POSITION;
    std::string name_;
    std::vector<engine::RefPtr<Effect>> impacts_;
    bool impactsBuilt_ = false;
    engine::RefPtr<Prefab> projectile_;
    float cooldown_ = 1;
    int level_ = 0;
    engine::VariantMap data_;
};

}  // namespace ww
