/*
 * Flies a bullet along a fixed line or after its target for a limited time, then removes it or
 * sends it back. The init and setup steps fill the attributes; launch reads them once, so data
 * must be set before it. Launch turns distance and speed into a timed action on the owner's node,
 * and endOfFlight runs when that delay is over. speed_, stored at launch, is what returnToSender
 * later uses for the way back.
 */
#include "combat/StraightLineProjectile.h"

#include <cmath>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "physics/PhysicsComponent.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/MovementComponent.h"
#include "units/TargetNode.h"

namespace ww {

namespace {
// 180 / pi: an angle of pi / 2 becomes 90 degrees.
constexpr float RADIANS_TO_DEGREES = 57.29578f;
}

StraightLineProjectile* StraightLineProjectile::create() {
    return engine::makeAutoreleased<StraightLineProjectile>();
}

bool StraightLineProjectile::init() {
    BulletProjectile::init();
    // Default reach by screen: a window 1000 wide gives 1100.
    registerAttribute("MaxDistance",
                      Attribute::create(engine::Director::getInstance().getWinSize().width * 1.1f));
    registerAttribute("HorizontalOnly", Attribute::create(0));
    return true;
}

// Keys missing from the dictionary keep the current base values of the attributes, so init must
// have registered them first. ScaleIn has no such memory: without its key it goes back to false.
void StraightLineProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    BulletProjectile::setupWithDictionary(dictionary);
    Attribute* distance = getAttribute("MaxDistance");
    distance->setBaseValue(dictionaryGetFloat(dictionary, "MaxDistance", distance->getBaseValue()));
    scaleIn_ = dictionaryGetBool(dictionary, "ScaleIn", false);
    Attribute* horizontal = getAttribute("HorizontalOnly");
    const bool horizontalOnly =
        dictionaryGetBool(dictionary, "HorizontalOnly", horizontal->getBaseValue() > EPSILON);
    // Attributes hold numbers, so the flag is stored as 1 or 0 and read back with a comparison
    // against EPSILON.
    horizontal->setBaseValue(horizontalOnly ? 1 : 0);
}

void StraightLineProjectile::launch(Target* target, engine::Node* sender) {
    BulletProjectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node || !target) return;
    MovementComponent* movement = getComponent<MovementComponent>();
    if (!WW_CHECK(movement, "%s: a straight-line projectile needs a movement component", __func__)) return;

    const engine::Vec2 start = getWorldPosition();
    const engine::Vec2 aim = target->getPosition();
    float angle;
    // Only the side counts here, not the height. A target at exactly the muzzle's x counts as
    // being to the left and gives pi.
    if (getAttribute("HorizontalOnly")->getValue() > EPSILON)
        angle = aim.x > start.x ? 0 : static_cast<float>(M_PI);
    else
        angle = std::atan2(aim.y - start.y, aim.x - start.x);
    // The body gets degrees with the sign turned round: a shot straight up, pi / 2, sets -90.
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>())
        physics->setRotation(-angle * RADIANS_TO_DEGREES);

    // An aimed bullet follows the target itself; the angle above then only sets the body's
    // rotation, even with HorizontalOnly.
    if (isAimed())
        movement->moveTo(target);
    else
        movement->moveInDirection({std::cos(angle), std::sin(angle)});
    speed_ = movement->getSpeedAttribute();
    // The flight time below divides by this speed, so zero has to leave before that.
    if (!WW_CHECK(speed_ > 0, "%s: a straight-line projectile without speed", __func__)) {
        node->runAction(engine::RemoveSelf::create());
        return;
    }
    movement->setSpeed(speed_, false);
    // Starts at 90 percent of the stored speed: 450 for a speed of 500.
    movement->setCurrentSpeed(speed_ * START_SPEED_SHARE);

    // Time stands in for distance: MaxDistance 1100 at speed 500 gives 1100 * 1.15 / 500 = 2.53
    // seconds.
    const float flight = getAttribute("MaxDistance")->getValue() * FLIGHT_FACTOR / speed_;
    engine::Action* end = engine::Sequence::create(engine::DelayTime::create(flight),
                                                   engine::CallFunc::create([this] { endOfFlight(); }));
    end->setTag(FLIGHT_ACTION_TAG);
    node->runAction(end);

    if (scaleIn_) {
        // The final scale must be read before the start scale overwrites it, or the node would
        // stay at 0.3. The start is absolute: a node of scale 2 grows from 0.3 to 2.
        const float scale = node->getScale();
        node->setScale(SCALE_IN_START);
        node->runAction(engine::ScaleTo::create(SCALE_IN_SECONDS, scale));
    }
}

void StraightLineProjectile::endOfFlight() {
    if (isBoomerang()) {
        returnToSender();
    } else if (engine::Node* node = getOwner()) {
        node->removeFromParent();
    }
}

void StraightLineProjectile::returnToSender() {
    engine::Node* node = getOwner();
    if (!node) return;
    engine::Node* sender = getSender();
    // Covers a call before launch too: speed_ is still 0 then, and the return time could not be
    // worked out.
    if (!sender || speed_ <= 0) {
        node->removeFromParent();
        return;
    }
    // Units struck on the way out would otherwise stay on the list and not be hit again.
    clearHitList();
    MovementComponent* movement = getComponent<MovementComponent>();
    if (!movement) return;
    movement->stopMovement(false);
    movement->moveTo(TargetNode::create(sender));
    movement->setSpeed(speed_, false);
    movement->setCurrentSpeed(speed_);
    // Measured once, at the turn, to the sender's muzzle. A distance of 600 at speed 300 gives 2
    // seconds: 1.8 of plain flight, 0.2 of fading, then the node is removed.
    const float time = getWorldPosition().distance(getSenderMuzzlePosition(sender)) / speed_;
    engine::Action* back = engine::Sequence::create(engine::DelayTime::create(RETURN_FLIGHT_SHARE * time),
                                                    engine::FadeOut::create((1 - RETURN_FLIGHT_SHARE) * time),
                                                    engine::RemoveSelf::create());
    back->setTag(FLIGHT_ACTION_TAG);
    node->runAction(back);
}

}  // namespace ww
