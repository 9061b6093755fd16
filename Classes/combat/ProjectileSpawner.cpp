/*
 * Holds a prefab together with attribute values it has no use for itself, and joins the two
 * whenever a new projectile is made.
 */
#include "combat/ProjectileSpawner.h"

#include "app/Collections.h"
#include "scene/Node.h"

namespace ww {

void ProjectileSpawner::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    const engine::Variant& prefab = dictionaryGetValue(dictionary, "Projectile");
    // An absent entry keeps a prefab that was set earlier.
    if (prefab.isNull()) return;
    spawnProjectile_ = Prefab::create(prefab);
}

Projectile* ProjectileSpawner::instantiateSpawnProjectile() const {
    if (!spawnProjectile_) return nullptr;
    engine::Node* node = spawnProjectile_->instantiate();
    Projectile* projectile = findComponent<Projectile>(node);
    if (!WW_CHECK(!node || projectile, "the spawned prefab has no projectile component")) return nullptr;
    if (!projectile) return nullptr;
    // Done before the node is handed out, so the values are in place when the caller launches it.
    for (const auto& [name, value] : forwarded_) projectile->setValueForAttribute(name, value);
    return projectile;
}

bool ProjectileSpawner::setValueForAttribute(const std::string& name, float value) {
    if (Projectile::setValueForAttribute(name, value)) return true;
    // A later value replaces an earlier one of the same name and reaches only projectiles made
    // afterwards.
    forwarded_[name] = value;
    return true;
}

}  // namespace ww
