/*
 * Fires a volley of projectiles from a single launch. Setup stores the entries, and launch fixes
 * one aim and one muzzle point and queues a delayed action per entry on the owner node. Each
 * action runs spawn, which derives its own aim point from those two and sends one projectile
 * there. Setup has to come before launch, because launch reads the entries only once.
 */
#include "combat/CloningProjectile.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "scene/Node.h"
#include "units/TargetPosition.h"

namespace ww {

namespace {
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
}

CloningProjectile* CloningProjectile::create() {
    return engine::makeAutoreleased<CloningProjectile>();
}

void CloningProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    ProjectileSpawner::setupWithDictionary(dictionary);
    const engine::Variant& spawns = dictionaryGetValue(dictionary, "Spawns");
    if (spawns.isList()) spawns_ = spawns.asValueList();
}

void CloningProjectile::launch(Target* target, engine::Node* sender) {
    // Without a sender the volley leaves from where the launcher put it.
    const engine::Vec2 launcherPosition = getWorldPosition();
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node || !target) return;
    aim_ = target->getPosition();
    // Moved only after launcherPosition was read, or the fallback muzzle would be the target
    // itself.
    setWorldPosition(aim_);
    muzzle_ = getSender() ? getSenderMuzzlePosition(getSender()) : launcherPosition;

    float lastDelay = 0;
    for (const engine::Variant& value : spawns_) {
        const engine::VariantMap entry = value.asValueMap();
        const float delay = dictionaryGetFloat(entry, "Delay", 0);
        lastDelay = std::max(lastDelay, delay);
        // The entry is captured by value: the loop's copy is gone by the time the delay ends.
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                 engine::CallFunc::create([this, entry] { spawn(entry); })));
    }
    // With delays of 0, 0.2 and 0.5 the node goes after 1.5 s; with no entries, after 1 s.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(lastDelay + LINGER_SECONDS),
                                             engine::RemoveSelf::create()));
}

void CloningProjectile::spawn(const engine::VariantMap& entry) {
    engine::Node* node = getOwner();
    if (!node || !node->getParent()) return;
    engine::Vec2 aim;
    // "Offset" wins when an entry has both keys; its "Angle" is then not read.
    if (!getValueForKeyPath(entry, "Offset").isNull()) {
        aim = aim_ + dictionaryGetPoint(entry, "Offset");
    } else {
        const float turn = dictionaryGetFloat(entry, "Angle", 0) * DEGREES_TO_RADIANS;
        const engine::Vec2 offset = aim_ - muzzle_;
        const float c = std::cos(turn), s = std::sin(turn);
        // The turn keeps the distance from the muzzle: muzzle (0, 0), aim (100, 0) and 90 degrees
        // give (0, 100).
        aim = muzzle_ + engine::Vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    }
    engine::RefPtr<Projectile> projectile(instantiateSpawnProjectile());
    if (!projectile) return;
    engine::Node* spawned = projectile->getOwner();
    passTeamTo(spawned);
    spawned->setScale(spawned->getScale() * dictionaryGetFloat(entry, "Scale", 1));
    // Added beside the volley's node, not under it, so the volley's removal does not take the
    // projectile along.
    node->getParent()->addChild(spawned);
    // Where a sender-less projectile starts: the volley's own launch point.
    projectile->setWorldPosition(muzzle_);
    projectile->addEffects(getWarHead()->getEffects());
    projectile->launch(TargetPosition::create(aim), getSender());
}

}  // namespace ww
