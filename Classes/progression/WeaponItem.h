#pragma once

#include <string>
#include <vector>

#include "combat/Effect.h"
#include "entity/Prefab.h"
#include "progression/InventoryItem.h"

namespace engine {
class Node;
}

namespace ww {

// A weapon: the values, projectile and impacts a unit's "Weapon" component fires with.
//
// Defaults chain: "AttachmentName" falls back to "Name", "MinRange" to "Range", "Ammo" to
// "MaxAmmo". getName() is the weapon's skeleton attachment. The ammunition is item state: a
// weapon switched away and back keeps what it had.
class WeaponItem : public InventoryItem {
public:
    static constexpr const char* CLASS_NAME = "Weapon";
    static constexpr const char* WEAPON_SLOT = "Weapon";
    static constexpr const char* FOLDER = "Weapons";

    // "Weapons/<name>.plist" (the folder and extension are added when the name lacks them).
    static WeaponItem* create(const std::string& name);
    static WeaponItem* createWithDictionary(const engine::VariantMap& dictionary);

    // Hands the item to the node's "Weapon" component, when it has one.
    void didEquip(engine::Node* node);

    float getDeviationDegrees() const { return deviation_; }
    void setDeviationDegrees(float degrees) { deviation_ = degrees; }
    bool getShouldPenetrate() const { return penetrate_; }
    void setShouldPenetrate(bool penetrate) { penetrate_ = penetrate; }
    const std::string& getAnimation() const { return animation_; }
    void setAnimation(const std::string& animation) { animation_ = animation; }
    const std::string& getName() const { return attachmentName_; }
    void setName(const std::string& name) { attachmentName_ = name; }
    const std::string& getItemName() const { return InventoryItem::getName(); }
    float getAttackSpeed() const { return attackSpeed_; }
    void setAttackSpeed(float speed) { attackSpeed_ = speed; }
    float getReloadDuration() const { return reloadDuration_; }
    void setReloadDuration(float seconds) { reloadDuration_ = seconds; }
    float getRange() const { return range_; }
    void setRange(float range) { range_ = range; }
    float getMinRange() const { return minRange_; }
    void setMinRange(float range) { minRange_ = range; }
    int getMaxAmmoCount() const { return maxAmmo_; }
    void setMaxAmmoCount(int count) { maxAmmo_ = count; }
    float getAmmoCount() const { return ammo_; }
    void setAmmoCount(float count) { ammo_ = count; }

    // The projectile every shot fires (an instant one when the data name none).
    Prefab* getProjectilePrefab() const { return projectile_.get(); }
    // Effects every projectile carries, the damage impact of "Damage" last.
    const std::vector<engine::RefPtr<Effect>>& getImpacts() const { return impacts_; }

    bool init(const engine::VariantMap& dictionary);

private:
    std::string animation_;
    std::string attachmentName_;
    float attackSpeed_ = 1;
    float reloadDuration_ = -1;
    float range_ = 0;
    float minRange_ = 0;
    int maxAmmo_ = 0;
    float ammo_ = 0;
    bool penetrate_ = false;
    float deviation_ = 0;
    engine::RefPtr<Prefab> projectile_;
    std::vector<engine::RefPtr<Effect>> impacts_;
};

}  // namespace ww
