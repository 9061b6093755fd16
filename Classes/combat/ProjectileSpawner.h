#pragma once

#include <map>
#include <string>

#include "combat/Projectile.h"

namespace ww {

// A projectile that makes other projectiles. Attribute values set on it for attributes it lacks
// are kept and handed, in name order, to every projectile it makes, so a weapon's "MaxDistance",
// "Penetrate" and "HorizontalOnly" reach what it spawns.
//
// Data keys: "Projectile" (prefab, required): what it spawns.
class ProjectileSpawner : public Projectile {
public:
    void setupWithDictionary(const engine::VariantMap& dictionary) override;

    void setSpawnProjectile(Prefab* prefab) { spawnProjectile_ = prefab; }
    // The weapon's replacement projectile: the spawner then spawns that.
    void setLeafProjectile(Prefab* prefab) { setSpawnProjectile(prefab); }
    Prefab* getSpawnProjectile() const { return spawnProjectile_.get(); }

    // A new node of the spawn prefab with the forwarded values set on its projectile; nullptr
    // without a prefab or on a data error. The caller adds the node somewhere.
    Projectile* instantiateSpawnProjectile() const;

    // Always succeeds: a value for an attribute it lacks is kept for what it spawns.
    bool setValueForAttribute(const std::string& name, float value) override;
    const std::map<std::string, float>& getForwardedValues() const { return forwarded_; }

private:
    engine::RefPtr<Prefab> spawnProjectile_;
    std::map<std::string, float> forwarded_;
};

}  // namespace ww
