/*
 * Takes a unit from its death to the removal of its node. die announces the death, strips the
 * components of a living unit, passes rewards and a potion to the handlers, then chooses and
 * starts the death animation; didDie follows when that has played, or at once without one, and
 * removes the node or lays it on the ground. Two flags keep each half from running twice. The
 * handlers are shared by all units and may be unset.
 */
#include "units/DeathComponent.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "units/AnimationComponent.h"
#include "units/ResurrectionComponent.h"
#include "units/TeamComponent.h"

namespace ww {

using engine::Node;
using engine::VariantMap;

namespace {

// An absent list is empty; a present one must be a list (reported otherwise).
const engine::VariantList& optionalList(const engine::VariantMap& dictionary, const std::string& key) {
    // Static because a reference to it is returned and must outlive the call.
    static const engine::VariantList empty;
    return dictionary.count(key) ? dictionaryGetVector(dictionary, key) : empty;
}

DeathComponent::RewardHandler& rewardHandler() {
    // One handler for the whole program, made at first use and empty until it is set, so die tests
    // it before calling.
    static DeathComponent::RewardHandler handler;
    return handler;
}

DeathComponent::PotionHandler& potionHandler() {
    static DeathComponent::PotionHandler handler;
    return handler;
}

// Taken away when dying starts, in this order: the unit stops walking, touching, being hurt,
// aiming and spawning.
const char* const LIVING_COMPONENTS[] = {"Movement", "Physics", "Health", "TargetTracker", "UnitSpawner"};

}  // namespace

void DeathComponent::setRewardHandler(RewardHandler handler) {
    rewardHandler() = std::move(handler);
}

void DeathComponent::setPotionHandler(PotionHandler handler) {
    potionHandler() = std::move(handler);
}

const std::vector<std::pair<const char*, int>>& DeathComponent::getDroppablePotions() {
    // The numbers are relative weights for trySpawnPotion, not percentages; they add up to 63.
    static const std::vector<std::pair<const char*, int>> potions{{"Potions/Droppable/AttackSpeed", 13},
                                                                  {"Potions/Droppable/Damage", 10},
                                                                  {"Potions/Droppable/WallRepair", 15},
                                                                  {"Potions/Droppable/Heal", 15},
                                                                  {"Potions/Droppable/SpellRecharging", 10}};
    return potions;
}

DeathComponent* DeathComponent::create() {
    auto* component = engine::makeAutoreleased<DeathComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

void DeathComponent::setupWithDictionary(const VariantMap& dictionary) {
    // Kept whole because playSound later looks up a key named after the chosen animation.
    setup_ = dictionary;
    removeSelf_ = dictionaryGetBool(dictionary, "RemoveSelf", true);
    deathAnimation_ = dictionaryGetString(dictionary, "DeathAnimation", "Death");
    soundEffect_ = dictionaryGetString(dictionary, "SoundEffect", "");
    soundChance_ = dictionaryGetInt(dictionary, "SoundChance", 30);
    leaveBody_ = dictionaryGetBool(dictionary, "LeaveBody", false);
    dropModifier_ = dictionaryGetFloat(dictionary, "DropModifier", 1);
    rewards_ = optionalList(dictionary, "Rewards");
    // A second setup replaces the list and does not add to it.
    animations_.clear();
    for (const engine::Variant& entry : optionalList(dictionary, "Animations")) {
        if (!WW_CHECK(entry.isMap(), "a death animation is not a dictionary")) continue;
        const VariantMap& animation = entry.asValueMap();
        if (!WW_CHECK(animation.count("Name"), "a death animation without Name")) continue;
        animations_.push_back({dictionaryGetString(animation, "Name"),
                               dictionaryGetFloat(animation, "Weight", 10),
                               dictionaryGetBool(animation, "LeaveBody", false)});
    }
}

void DeathComponent::die() {
    if (dying_) return;
    // Set before the event is posted, so a listener that calls die again returns at once.
    dying_ = true;
    engine::RefPtr<Node> owner(getOwner());
    if (!owner) return;
    // Listeners and handlers may remove this component; the reference keeps it alive until the
    // method ends.
    engine::RefPtr<DeathComponent> keepAlive(this);

    postEvent(UNIT_DEATH_EVENT, owner.get());
    if (getOwner() != owner) return;  // a listener took the unit apart

    for (const char* name : LIVING_COMPONENTS) owner->removeComponent(name);
    // A unit with a resurrection stays in its team for now: didDie lets the replacement take the
    // team over first and removes the team component after that.
    if (!getComponent<ResurrectionComponent>()) {
        if (auto* team = getComponent<TeamComponent>()) team->unregister();
    }

    for (const engine::Variant& reward : rewards_) {
        if (reward.isMap() && rewardHandler()) rewardHandler()(owner, reward.asValueMap());
    }
    // Only the kind of potion is drawn here. Its drop chance goes to the handler undecided.
    const PotionDrop potion = trySpawnPotion();
    if (potionHandler()) potionHandler()(owner, potion);

    // Must come before the sound and the animation, which both use the name chosen here.
    pickWeightedAnimation();
    playSound();
    playDeathAnimation(owner);
}

DeathComponent::PotionDrop DeathComponent::trySpawnPotion() const {
    const auto& potions = getDroppablePotions();
    int total = 0;
    for (const auto& [path, weight] : potions) total += weight;
    // A draw of 20 passes the first potion (running sum 13) and stops at the second (23), so
    // Damage is returned. A draw of 13 gives Damage too, since the sum must exceed the draw, while
    // 12 still gives AttackSpeed.
    const int draw = ww::rand(total);
    int running = 0;
    for (const auto& [path, weight] : potions) {
        running += weight;
        // The modifier from the data scales the chance, not the choice between potions.
        if (running > draw) return {path, DEFAULT_DROP_POTION_CHANCE * dropModifier_};
    }
    return {};
}

// Without a list of animations the name and the LeaveBody setting read from the data stay in
// force.
void DeathComponent::pickWeightedAnimation() {
    if (animations_.empty()) return;
    // Weights are summed as whole numbers, each running sum truncated.
    int total = 0;
    // Weights 10 and 2.5 sum to 12, so the second counts as 2. Two weights of 0.5 sum to 0, which
    // is reported and leaves the default animation.
    for (const WeightedAnimation& animation : animations_) total = static_cast<int>(total + animation.weight);
    if (!WW_CHECK(total >= 1, "death animation weights sum to %d", total)) return;
    const int draw = ww::rand(total);
    int running = 0;
    for (const WeightedAnimation& animation : animations_) {
        // Truncated in the same way as the total, so the last running sum equals it and a draw
        // below the total finds an entry.
        running = static_cast<int>(running + animation.weight);
        if (running > draw) {
            deathAnimation_ = animation.name;
            // The chosen entry decides about the body as well: one without its own LeaveBody sets
            // it to false, whatever the unit's setting says.
            leaveBody_ = animation.leaveBody;
            return;
        }
    }
}

void DeathComponent::playSound() const {
    std::string sound = soundEffect_;
    int chance = soundChance_;
    // The setup may hold a dictionary under the animation's name, for example "Death", with its
    // own SoundEffect and SoundChance. A key missing there falls back to the unit's general value.
    auto perAnimation = setup_.find(deathAnimation_);
    if (perAnimation != setup_.end() && perAnimation->second.isMap()) {
        const VariantMap& overrides = perAnimation->second.asValueMap();
        sound = dictionaryGetString(overrides, "SoundEffect", sound);
        chance = dictionaryGetInt(overrides, "SoundChance", chance);
    }
    // The chance is in percent: with 30, draws from 0 to 29 play the sound.
    if (!sound.empty() && ww::rand(100) < chance) AudioHandler::getInstance()->playEffect(sound);
}

void DeathComponent::playDeathAnimation(Node* owner) {
    auto* animation = getComponent<AnimationComponent>();
    if (!animation || !animation->hasAnimation(deathAnimation_)) {
        didDie();
        return;
    }
    // Clears the tracks above 0; the animation on track 0 is replaced by the next call.
    animation->stopAllAnimationsExceptDefault();
    animation->runAnimation(deathAnimation_, false, AnimationComponent::MOVEMENT_TRACK);
    // Has to follow runAnimation, as it acts on the entry now playing. The delay below counts the
    // animation's plain duration, so a speed left at another value would not match it.
    animation->setTimeScale(1, AnimationComponent::MOVEMENT_TRACK);
    // An action on the unit: it goes with the unit, and finds the component again when it runs.
    owner->runAction(
        engine::Sequence::create(engine::DelayTime::create(animation->getAnimationDuration(deathAnimation_)),
                                 engine::CallFunc::create([owner] {
                                     if (auto* death = findComponent<DeathComponent>(owner)) death->didDie();
                                 })));
}

void DeathComponent::didDie() {
    // With RemoveSelf off the node, its team component and a resurrection are all left alone here.
    if (!removeSelf_ || finished_) return;
    engine::RefPtr<Node> owner(getOwner());
    if (!owner) return;
    // Set before the resurrection and the removals, so that a call coming back here through them
    // does nothing.
    finished_ = true;
    engine::RefPtr<DeathComponent> keepAlive(this);
    // The replacement takes the team and the place before they go.
    if (auto* resurrection = getComponent<ResurrectionComponent>()) resurrection->resurrect();
    owner->removeComponent(TeamComponent::COMPONENT_NAME);
    if (!leaveBody_) {
        owner->removeFromParent();
        return;
    }
    layBodyDown(owner);
}

void DeathComponent::layBodyDown(Node* owner) {
    // Stops the updates that AnimationComponent started on the skeleton, so the body keeps its
    // last pose.
    owner->unscheduleUpdate();
    auto* ground = TagManager::getInstance().getObject<Node>(GameTags::GROUND);
    // Without a ground node, or when the unit has no parent or is the ground itself, the body
    // stays where it is and still fades below.
    if (WW_CHECK(ground, "no Ground node for the body") && owner->getParent() && ground != owner) {
        // Taken before the node leaves its parent, whose space the position belongs to.
        const engine::Vec2 world = owner->getParent()->convertToWorldSpace(owner->getPosition());
        // Between leaving the old parent and joining the ground no parent holds the node; this
        // reference keeps it alive.
        engine::RefPtr<Node> body(owner);
        // No cleanup, because the node is only moving to another parent and its running actions
        // should go on.
        owner->removeFromParentAndCleanup(false);
        owner->setPosition(ground->convertToNodeSpace(world));
        ground->addChild(owner);
    }
    owner->runAction(
        engine::Sequence::create(engine::FadeOut::create(BODY_FADE_SECONDS), engine::RemoveSelf::create()));
}

}  // namespace ww
