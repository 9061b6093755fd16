/*
 * Keeps a warhead applied to the units standing in a fixed zone and ends the zone by timer or
 * animation. Collision callbacks maintain touching_, the units in contact, while affected_ holds
 * those the warhead currently works on. A repeating check compares lines and moves units in and
 * out of affected_ without changing their contact. Setup from data comes before launch; expire may
 * wait for an animation, and finish does the final clean-up once.
 */
#include "combat/StaticAreaProjectile.h"

#include <algorithm>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/HealthComponent.h"

namespace ww {

StaticAreaProjectile* StaticAreaProjectile::create() {
    return engine::makeAutoreleased<StaticAreaProjectile>();
}

StaticAreaProjectile::StaticAreaProjectile() = default;

StaticAreaProjectile::~StaticAreaProjectile() = default;

bool StaticAreaProjectile::init() {
    Projectile::init();
    // Registered here because setupWithDictionary reads and changes this attribute without a null
    // check.
    registerAttribute("Duration", Attribute::create(1));
    return true;
}

void StaticAreaProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    Attribute* duration = getAttribute("Duration");
    // Without the key the base value stays as it was, 1 by default.
    duration->setBaseValue(dictionaryGetFloat(dictionary, "Duration", duration->getBaseValue()));
    appearAnimation_ = dictionaryGetString(dictionary, "AppearAnimation", "");
    middleAnimation_ = dictionaryGetString(dictionary, "MiddleAnimation", "");
    expireAnimation_ = dictionaryGetString(dictionary, "ExpireAnimation", "");
}

std::uint32_t StaticAreaProjectile::linesMaskOf(float minY, float maxY) {
    BattleField* field = TagManager::getInstance().getObject<BattleField>(GameTags::BATTLE_FIELD);
    // The upper limit of 32 matches the bits of the mask, and the lower one keeps the clamp in
    // lineOf valid.
    const int count = std::clamp(field ? field->getLinesCount() : BattleField::LINES_COUNT, 1, 32);
    auto lineOf = [field, count](float y) {
        if (!field) return 0;
        const float local = field->getParent() ? field->convertToNodeSpace({0, y}).y : y;
        return std::clamp(field->getLineNumber(local), 0, count - 1);
    };
    const int first = lineOf(std::min(minY, maxY));
    const int last = lineOf(std::max(minY, maxY));
    std::uint32_t mask = 0;
    for (int line = first; line <= last; ++line) mask |= 1u << line;
    return mask;
}

bool StaticAreaProjectile::setupBody() {
    physics_ = getComponent<PhysicsComponent>();
    if (!WW_CHECK(physics_, "%s: an area needs a physics component", __func__)) return false;
    // A dynamic sensor follows its picture; a static body would be placed by world position and
    // drift off it while the screen shakes.
    physics_->setBodyType(b2_dynamicBody);
    physics_->setSensor(true);
    physics_->setCollisionListener(this);
    physics_->updatePhysicsFromNode();
    return true;
}

void StaticAreaProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    // The node has to be placed before setupBody, which copies its position to the body; the line
    // mask is then worked out from that body's box.
    if (target) setWorldPosition(target->getPosition());
    if (!setupBody()) {
        node->removeFromParent();
        return;
    }
    const engine::Rect box = physics_->getBoundingBox();
    physics_->setLinesMask(linesMaskOf(box.getMinY(), box.getMaxY()));

    const float duration = getAttribute("Duration")->getValue();
    if (duration > 0) {
        auto* expiry = engine::Sequence::create(engine::DelayTime::create(duration),
                                                engine::CallFunc::create([this] { expire(); }));
        expiry->setTag(EXPIRY_ACTION_TAG);
        node->runAction(expiry);
    }
    // An expire animation alone also needs the listener, because its completion is what calls
    // finish.
    if (!appearAnimation_.empty() || !middleAnimation_.empty() || !expireAnimation_.empty()) {
        AnimationComponent* animation = getComponent<AnimationComponent>();
        if (WW_CHECK(animation, "%s: an animated area needs an animation component", __func__)) {
            animation->addDefaultAnimationListener(this);
            if (!appearAnimation_.empty()) {
                // If the appear animation cannot play, no completion will arrive to start the
                // middle one, so it is started here.
                if (!play(appearAnimation_, false) && !middleAnimation_.empty()) play(middleAnimation_, true);
            } else if (!middleAnimation_.empty()) {
                play(middleAnimation_, true);
            }
        }
    }
    // Walking to another line need not start or end a contact, so collision callbacks alone would
    // miss it; hence the regular check.
    auto* checks = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(CHECK_INTERVAL), engine::CallFunc::create([this] { check(); })));
    checks->setTag(CHECK_ACTION_TAG);
    node->runAction(checks);
}

// Returns false when nothing was started, so that callers can go on as if the animation were over.
bool StaticAreaProjectile::play(const std::string& name, bool loop) {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation) return false;
    if (!WW_CHECK(animation->hasAnimation(name), "%s: no animation %s", __func__, name.c_str())) return false;
    animation->runAnimation(name, loop, 0);
    return true;
}

engine::Node* StaticAreaProjectile::unitOf(PhysicsComponent* other) {
    engine::Node* unit = other ? other->getOwner() : nullptr;
    // Units have health; arrows, other zones and decorations pass.
    return unit && findComponent<HealthComponent>(unit) ? unit : nullptr;
}

void StaticAreaProjectile::onEnterCollision(PhysicsComponent*, PhysicsComponent* other) {
    if (finished_) return;
    engine::Node* unit = unitOf(other);
    NodeLinkComponent* link = unit ? findComponent<NodeLinkComponent>(unit) : nullptr;
    if (!link) return;
    auto found =
        std::find_if(touching_.begin(), touching_.end(), [link](const Touch& t) { return t.link == link; });
    if (found != touching_.end()) {
        // A unit with two touching fixtures has count 2; when one leaves it drops to 1 and the
        // unit stays in, and at 0 it is taken out.
        ++found->count;
        return;
    }
    touching_.push_back({link, 1});
    // The warhead may remove this zone's node, so the node is held during the call. Lines are not
    // compared here; check() does that.
    engine::RefPtr<engine::Node> heldNode(getOwner());
    affect(link);
}

void StaticAreaProjectile::onLeaveCollision(PhysicsComponent*, PhysicsComponent* other) {
    // Goes by the owner and its link without unitOf's health test, so a unit that lost its health
    // component inside the zone is still counted out.
    engine::Node* unit = other ? other->getOwner() : nullptr;
    NodeLinkComponent* link = unit ? findComponent<NodeLinkComponent>(unit) : nullptr;
    if (!link) return;
    auto found =
        std::find_if(touching_.begin(), touching_.end(), [link](const Touch& t) { return t.link == link; });
    if (found == touching_.end() || --found->count > 0) return;
    // The erased entry may hold the last reference to the link, which unaffect still needs.
    engine::RefPtr<NodeLinkComponent> held(link);
    touching_.erase(found);
    unaffect(link);
}

bool StaticAreaProjectile::isAffecting(engine::Node* unit) const {
    return std::any_of(affected_.begin(), affected_.end(),
                       [unit](const auto& link) { return unit && link->getOwner() == unit; });
}

std::uint32_t StaticAreaProjectile::getLinesMask() const {
    return physics_ ? physics_->getLinesMask() : 0;
}

void StaticAreaProjectile::affect(NodeLinkComponent* link) {
    if (std::find(affected_.begin(), affected_.end(), link) != affected_.end()) return;
    // Recorded before the warhead works, so a nested call for the same unit returns above and does
    // not apply it twice.
    affected_.emplace_back(link);
    applyWarHead(link->getOwner(), 1.0f);
}

void StaticAreaProjectile::unaffect(NodeLinkComponent* link) {
    auto found = std::find(affected_.begin(), affected_.end(), link);
    if (found == affected_.end()) return;
    engine::RefPtr<NodeLinkComponent> held(link);
    affected_.erase(found);
    removeWarHeadFrom(link->getOwner());
}

void StaticAreaProjectile::check() {
    if (finished_) return;
    engine::RefPtr<engine::Node> heldNode(getOwner());
    const std::uint32_t ownLines = getLinesMask();
    // Warheads can start or end contacts while the loop runs, which would invalidate iterators
    // into touching_. The copy also keeps the links alive.
    const std::vector<Touch> snapshot = touching_;
    for (const Touch& touch : snapshot) {
        engine::Node* unit = touch.link->getOwner();
        PhysicsComponent* body = unit && unit->getParent() ? findComponent<PhysicsComponent>(unit) : nullptr;
        if (!body) {
            std::erase_if(touching_, [&touch](const Touch& t) { return t.link == touch.link; });
            unaffect(touch.link.get());
        } else if (body->getLinesMask() & ownLines) {
            affect(touch.link.get());
        } else {
            unaffect(touch.link.get());
        }
        // Applying or removing a warhead may have finished the zone.
        if (finished_) return;
    }
}

void StaticAreaProjectile::expire() {
    if (finished_) return;
    // While the expire animation plays finished_ stays false, so collisions and checks go on
    // working until its completion calls finish.
    if (!expireAnimation_.empty() && play(expireAnimation_, false)) return;
    finish();
}

void StaticAreaProjectile::onAnimationStateChanged(engine::AnimationEventType event, const std::string& name,
                                                   const engine::SkeletonEvent*) {
    // A looping middle animation can report completion as well; unless it shares a name with one
    // of the others it matches neither branch.
    if (event != engine::AnimationEventType::Complete || finished_) return;
    if (name == appearAnimation_ && !middleAnimation_.empty()) {
        play(middleAnimation_, true);
    } else if (name == expireAnimation_) {
        finish();
    }
}

void StaticAreaProjectile::finish() {
    if (finished_) return;
    // Set before anything else, so callbacks triggered by the removals below cannot run the
    // clean-up again.
    finished_ = true;
    engine::Node* node = getOwner();
    engine::RefPtr<engine::Node> heldNode(node);
    // Removing the node can drop the last reference to this component while the method is still
    // running.
    engine::RefPtr<StaticAreaProjectile> heldSelf(this);
    // The lists are emptied before the warheads are removed, so a leave callback arriving
    // meanwhile finds no entry and does nothing.
    const std::vector<Touch> snapshot = std::move(touching_);
    touching_.clear();
    affected_.clear();
    for (const Touch& touch : snapshot) removeWarHeadFrom(touch.link->getOwner());
    stopListening();
    if (node) {
        node->stopAllActionsByTag(CHECK_ACTION_TAG);
        node->stopAllActionsByTag(EXPIRY_ACTION_TAG);
        node->removeFromParent();
    }
}

void StaticAreaProjectile::stopListening() {
    // The listener is cleared only if it is still this zone, so one set by somebody else stays.
    // This also lets finish and onRemove both call here.
    if (physics_ && physics_->getCollisionListener() == this) physics_->setCollisionListener(nullptr);
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
}

void StaticAreaProjectile::onRemove() {
    // Covers a zone that is removed without finish, so that neither component keeps calling it.
    stopListening();
    Projectile::onRemove();
}

}  // namespace ww
