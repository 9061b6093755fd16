/*
 * Makes short-lived sprites for a wounded unit: bleed may put a splash over the running scene and
 * a stain on the ground, each by its own random draw. Both kinds fade and remove themselves
 * through actions, so the component keeps no pointer to them. The splatter prefab is separate and
 * is only instantiated for the caller, who places the node.
 */
#include "units/BloodComponent.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "scene/Director.h"

namespace ww {

using engine::Vec2;

namespace {

// A sprite of the frame, or nullptr (reported) when the frame is not loaded.
engine::Sprite* spriteOfFrame(const std::string& frame) {
    if (!WW_CHECK(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame), "no sprite frame %s",
                  frame.c_str()))
        return nullptr;
    return engine::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

BloodComponent* BloodComponent::create() {
    auto* component = engine::makeAutoreleased<BloodComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

void BloodComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    trail_ = dictionaryGetString(dictionary, "Trail", DEFAULT_TRAIL);
    screenSplatter_ = dictionaryGetString(dictionary, "ScreenSplatter", "");
    // Without the key a prefab set earlier stays in place.
    if (dictionary.count("HitSplatter"))
        hitSplatter_ = Prefab::create(dictionaryGetValue(dictionary, "HitSplatter"));
}

engine::Node* BloodComponent::createBloodSplatter() const {
    return hitSplatter_ ? hitSplatter_->instantiate() : nullptr;
}

void BloodComponent::bleed() {
    requestScreenBlood();
    // A draw of 0.65 or more leaves a stain.
    if (ww::frand() >= 1 - TRAIL_CHANCE && trail_ != NO_TRAIL) leaveTrail();
}

void BloodComponent::leaveTrail() {
    engine::Node* owner = getOwner();
    if (!owner || !owner->getParent()) return;
    // Stains come from the blood sheet: a battlefield's batched ground layer takes only its own
    // sheet's marks, so they go on its layer for any sheet when there is one.
    TagManager& tags = TagManager::getInstance();
    auto* ground = tags.getObject<engine::Node>(GameTags::COMMON_GROUND_EFFECTS);
    if (!ground) ground = tags.getObject<engine::Node>(GameTags::GROUND_EFFECTS);
    if (!WW_CHECK(ground, "no GroundEffects node for blood")) return;
    engine::Sprite* stain = spriteOfFrame(trail_);
    if (!stain) return;
    // The unit's position is in its parent's space, so it goes through world space to reach the
    // ground layer's.
    const Vec2 at = ground->convertToNodeSpace(owner->getParent()->convertToWorldSpace(owner->getPosition()));
    stain->setPosition(at.x + ww::rand(-5, 5), at.y + ww::rand(-5, 5));
    // Anchored at the middle of its left edge, so the stain spreads from there as it grows from
    // scale 0.
    stain->setAnchorPoint({0, 0.5f});
    stain->setScale(0);
    const float scaleX = ww::frand(0.2f, 0.95f);
    // The height stays within 30 % of the width's scale: for 0.5 it lies between 0.35 and 0.65.
    const float scaleY = ww::frand(0.7f * scaleX, 1.3f * scaleX);
    stain->runAction(engine::ScaleTo::create(0.15f, scaleX, scaleY));
    // Runs beside the scaling above: the stain is full size after 0.15 s while its fade has just
    // begun.
    stain->runAction(
        engine::Sequence::create(engine::FadeOut::create(TRAIL_FADE_SECONDS), engine::RemoveSelf::create()));
    ground->addChild(stain);
}

void BloodComponent::requestScreenBlood() {
    if (screenSplatter_.empty() || ww::frand() >= SCREEN_SPLASH_CHANCE) return;
    splashScreen(0);
    // The second splash is drawn only after a first, so about one request in 32 (0.125 * 0.25)
    // shows two.
    if (ww::frand() < SECOND_SPLASH_CHANCE) splashScreen(1);
}

void BloodComponent::splashScreen(int index) {
    engine::Node* owner = getOwner();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!owner || !owner->getParent() || !scene) return;
    engine::Sprite* splash = spriteOfFrame(screenSplatter_);
    if (!splash) return;
    splash->setAnchorPoint({0.5f, 0.5f});
    splash->setRotation(static_cast<float>(ww::rand(360)));
    splash->setOpacity(0);
    // The index scales the delay: splash 0 starts at once, splash 1 up to 0.15 s later. With 0.1 s
    // to appear and 5 s to fade, a splash is gone after 5.25 s at the latest.
    splash->runAction(engine::Sequence::create(engine::DelayTime::create(ww::frand() * 0.15f * index),
                                               engine::FadeTo::create(0.1f, 200),
                                               engine::FadeTo::create(5, 0)));

    const engine::Size size = splash->getContentSize();
    // The sprite has a random rotation, so the stretching is done on an unrotated holder; on the
    // sprite itself it would run along the turned axis. The holder is anchored at its top edge,
    // which makes the splash lengthen downwards.
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    holder->setAnchorPoint({0.5f, 1});
    splash->setPosition(size.width / 2, size.height / 2);
    holder->addChild(splash);
    const float scale = 0.05f + ww::frand() * 0.9f;
    holder->setScale(scale);
    // Takes 6.5 s in all, longer than the splash needs to fade, so nothing visible disappears when
    // the holder is removed.
    holder->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                               engine::ScaleTo::create(5, scale, 1.35f * scale),
                                               engine::RemoveSelf::create()));
    const engine::Rect box = owner->getBoundingBox();
    const Vec2 centre = owner->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    // The holder hangs from its top, so it is raised by half its scaled height to centre it on the
    // unit: 50 for a height of 200 at scale 0.5. The random offset then moves it up to 150
    // sideways and 100 up or down.
    holder->setPosition(scene->convertToNodeSpace(
        {centre.x + ww::frand() * 300 - 150, centre.y + scale * size.height / 2 + ww::frand() * 200 - 100}));
    scene->addChild(holder);
}

}  // namespace ww
