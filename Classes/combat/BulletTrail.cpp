/*
 * Turns elapsed time into trail pieces added to the scene beside the owner. Setup fixes the
 * interval range and the prefab; each update then adds the frame time to a running total and calls
 * emit at most once when the total passes the current interval. Emit also draws the next random
 * interval, so the spacing varies from piece to piece.
 */
#include "combat/BulletTrail.h"

#include "app/Collections.h"
#include "app/Random.h"
#include "media/Sprite.h"
#include "scene/Node.h"

namespace ww {

BulletTrail* BulletTrail::create() {
    return engine::makeAutoreleased<BulletTrail>();
}

bool BulletTrail::init() {
    setName(COMPONENT_NAME);
    return true;
}

void BulletTrail::setupWithDictionary(const engine::VariantMap& dictionary) {
    const engine::Variant& minTime = dictionaryGetValue(dictionary, "MinTime");
    const engine::Variant& prefab = dictionaryGetValue(dictionary, "Prefab");
    minTime_ = minTime.isNull() ? 0 : minTime.asFloat();
    // Read after MinTime, which is its fallback: with only MinTime 0.1 given, the range is 0.1 to
    // 0.1.
    maxTime_ = dictionaryGetFloat(dictionary, "MaxTime", minTime_);
    if (!prefab.isNull()) prefab_ = Prefab::create(prefab);
    ownerSprite_ = dictionaryGetBool(dictionary, "OwnerSprite", false);
    interval_ = frand(minTime_, maxTime_);
}

void BulletTrail::update(float dt) {
    // Time isn't counted while there is no prefab, owner or parent.
    if (!prefab_ || !getOwner() || !getOwner()->getParent()) return;
    sinceLast_ += dt;
    if (sinceLast_ <= interval_) return;
    emit();
    sinceLast_ -= interval_;
}

void BulletTrail::emit() {
    interval_ = frand(minTime_, maxTime_);
    engine::Node* owner = getOwner();
    engine::Node* piece = prefab_->instantiate();
    if (!piece) return;
    piece->setPosition(owner->getPosition());
    piece->setLocalZOrder(TRAIL_Z_ORDER);
    piece->setRotation(owner->getRotation());
    if (ownerSprite_) {
        auto* ownSprite = dynamic_cast<engine::Sprite*>(owner);
        auto* pieceSprite = dynamic_cast<engine::Sprite*>(piece);
        if (ownSprite && pieceSprite && ownSprite->getSpriteFrame())
            pieceSprite->setSpriteFrame(ownSprite->getSpriteFrame());
    }
    // Added to the owner's parent, not the owner, so the piece stays where it was dropped while
    // the projectile flies on.
    owner->getParent()->addChild(piece);
}

}  // namespace ww
