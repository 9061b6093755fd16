#pragma once

#include <string>
#include <vector>

#include "combat/Effect.h"
#include "entity/Prefab.h"
#include "progression/EquippableItem.h"

namespace ww {

// A weapon: an equippable item that also configures the wearer's "Weapon" component. It always
// goes into "Weapon" slots, whatever its file says.
//
// Defaults chain: "AttachmentName" falls back to "Name", "MinRange" to "Range", "Ammo" to
// "MaxAmmo". WeaponItem::getName() is the weapon's skeleton attachment; the item name used for
// stacking and texts stays InventoryItem::getName() (call it through the base, or getItemName()).
// The ammunition is item state: a
// weapon switched to the secondary slot and back keeps what it had.
class WeaponItem : public EquippableItem {
public:
    static constexpr const char* CLASS_NAME = "Weapon";
    static constexpr const char* WEAPON_SLOT = "Weapon";
    static constexpr const char* FOLDER = "Weapons";

    // "Weapons/<name>.plist" (the folder and extension are added when the name lacks them).
    static WeaponItem* create(const std::string& name);

    // "Damage": the whole-number sum of its damage impacts; "Impact/<effect>/<key>": that impact's
    // description value; "AttackSpeed", "ReloadTime"; otherwise the item's own paths.
    engine::Variant getValueForKeyPath(const std::string& path) const override;
    void didEquip(engine::Node* node) override;
    void didUnequip(engine::Node* node) override;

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

    // The projectile every shot fires (an instant one when the file names none).
    Prefab* getProjectilePrefab() const { return projectile_.get(); }
    // Effects every projectile carries, the damage impact of "Damage" last.
    const std::vector<engine::RefPtr<Effect>>& getImpacts() const { return impacts_; }

    bool init(const engine::VariantMap& dictionary) override;

    ~WeaponItem() override;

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
