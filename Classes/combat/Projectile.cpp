/*
 * Provides what the projectile kinds share: data setup, the record of sender and target, hits
 * through the warhead, and the release of further objects. launch() has to run before any hit,
 * because applyWarHead() and releaseObject() read the sender it stores. releaseObject() can call
 * launch() on a new projectile, which passes sender, team and effects down the chain. Positions
 * are exchanged in world space, as nodes may sit under different parents.
 */
#include "combat/Projectile.h"

#include "app/AudioHandler.h"
#include "app/Collections.h"
#include "app/Random.h"
#include "combat/EffectsLoader.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"

namespace ww {

Projectile::Projectile() : warHead_(WarHead::create()) {}

Projectile::~Projectile() = default;

bool Projectile::init() {
    setName(COMPONENT_NAME);
    return true;
}

void Projectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    launchSound_ = dictionaryGetString(dictionary, "LaunchSound", "");
    hitSound_ = dictionaryGetString(dictionary, "HitSound", "");
    extraSound_ = dictionaryGetString(dictionary, "ExtraSound", "");
    extraSoundChance_ = dictionaryGetFloat(dictionary, "ExtraSoundChance", 1);
    const engine::Variant effects = getValueForKeyPath(dictionary, "Effects");
    // Anything other than a list is passed over, leaving the warhead as it was.
    if (effects.isList())
        addEffects(EffectsLoader::getInstance().createArrayOfEffects(effects.asValueList()));
    const engine::Variant hitObject = getValueForKeyPath(dictionary, "HitObject");
    if (!hitObject.isNull()) hitObject_ = Prefab::create(hitObject);
}

void Projectile::launch(Target* target, engine::Node* sender) {
    // A null sender is allowed: the link stays empty and getSender() gives nullptr.
    sender_ = sender ? findComponent<NodeLinkComponent>(sender) : nullptr;
    if (sender && !sender_) {
        // A sender built by hand rather than from a prefab: give it the link entities have.
        NodeLinkComponent* link = NodeLinkComponent::create();
        sender->addComponent(link);
        sender_ = link;
    }
    if (!launchSound_.empty()) AudioHandler::getInstance()->playEffect(launchSound_);
    // The random roll is made only when an extra sound is set; the sound plays in addition to the
    // launch sound.
    if (!extraSound_.empty() && frand() <= extraSoundChance_)
        AudioHandler::getInstance()->playEffect(extraSound_);
    target_ = target;
}

void Projectile::applyWarHead(engine::Node* node, float multiplier) {
    if (!node) return;
    // The sender is looked up at the moment of the hit and may be null by then. The hit sound
    // follows for any non-null node, whatever the effects did.
    warHead_->apply(node, getSender(), multiplier);
    if (!hitSound_.empty()) AudioHandler::getInstance()->playEffect(hitSound_);
}

engine::Node* Projectile::releaseObject(Prefab* prefab, const engine::Vec2& worldPoint, engine::Node* layer) {
    engine::Node* node = getOwner();
    // Without an explicit layer this node must still have a parent, so release objects before
    // removing the node.
    if (!layer && node) layer = node->getParent();
    if (!prefab || !layer) return nullptr;
    engine::Node* released = prefab->instantiate();
    if (!released) return nullptr;
    // Placed before it is added, so the object enters the layer at its final position.
    released->setPosition(layer->convertToNodeSpace(worldPoint));
    layer->addChild(released);
    // Keeps the launch order: the node is already in its layer, then come team and effects, and
    // launch() is last. The effects join those the prefab brought along.
    if (Projectile* projectile = findComponent<Projectile>(released)) {
        passTeamTo(released);
        projectile->addEffects(getWarHead()->getEffects());
        projectile->launch(TargetPosition::create(worldPoint), getSender());
    }
    return released;
}

void Projectile::removeWarHeadFrom(engine::Node* node) {
    // A unit already out of the scene tree is skipped.
    if (node && node->getParent()) warHead_->removeFrom(node);
}

engine::Vec2 Projectile::getSenderMuzzlePosition(engine::Node* sender) {
    if (!sender) return {};
    AnimationComponent* animation = findComponent<AnimationComponent>(sender);
    if (animation && animation->getSkeleton()) return animation->getBoneWorldPosition(MUZZLE_BONE);
    return sender->getParent() ? sender->getParent()->convertToWorldSpace(sender->getPosition())
                               : sender->getPosition();
}

engine::Vec2 Projectile::getWorldPosition() const {
    engine::Node* node = getOwner();
    if (!node) return {};
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

void Projectile::setWorldPosition(const engine::Vec2& world) {
    engine::Node* node = getOwner();
    if (!node) return;
    // The inverse of getWorldPosition(): without a parent, the local position counts as the world
    // position in both.
    node->setPosition(node->getParent() ? node->getParent()->convertToNodeSpace(world) : world);
}

int Projectile::getTeamNumber() const {
    TeamComponent* team = getComponent<TeamComponent>();
    return team ? team->getTeamNumber() : 0;
}

void Projectile::passTeamTo(engine::Node* node) const {
    if (!node) return;
    if (TeamComponent* team = getComponent<TeamComponent>())
        node->addComponent(TeamComponent::create(team->getTeamNumber(), false));
}

}  // namespace ww
