#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "entity/BaseComponent.h"

namespace ww {

// The end of a unit's life: posts "UnitDeath", takes the living components away, pays the
// rewards, maybe drops a potion, plays a (weighted) death animation with its sound, then removes
// the unit or leaves the body on the ground to fade.
//
// Data keys: "RemoveSelf" (true), "DeathAnimation" ("Death"), "SoundEffect" (""), "SoundChance"
// (percent, 30), "LeaveBody" (false), "DropModifier" (1), "Animations" (list of {"Name",
// "Weight" 10, "LeaveBody" false}), "Rewards" (reward dictionaries), and per death animation name
// a dictionary overriding "SoundEffect" and "SoundChance".
//
// Once only: a second die() (a unit killed again while dying) does nothing. The end of the death
// runs as an action on the unit, so it goes with the unit.
class DeathComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Death";
    // Posted with the dying unit's node when its death starts.
    static constexpr const auto& UNIT_DEATH_EVENT = GameEvents::UNIT_DEATH;
    static constexpr float DEFAULT_DROP_POTION_CHANCE = 14.0f;
    static constexpr float BODY_FADE_SECONDS = 60;

    struct WeightedAnimation {
        std::string name;
        float weight = 10;
        bool leaveBody = false;
    };
    // A drawn potion and the chance (percent) that it drops.
    struct PotionDrop {
        std::string itemPath;
        float chance = 0;
    };
    // What pays a death's rewards and places a dropped potion: the reward system installs them.
    // Without a handler the rewards and the potion are drawn but nothing is paid.
    using RewardHandler = std::function<void(engine::Node* unit, const engine::VariantMap& reward)>;
    using PotionHandler = std::function<void(engine::Node* unit, const PotionDrop& drop)>;
    static void setRewardHandler(RewardHandler handler);
    static void setPotionHandler(PotionHandler handler);

    // The droppable potions and their weights, in draw order.
    static const std::vector<std::pair<const char*, int>>& getDroppablePotions();

    static DeathComponent* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;

    void die();
    // The end of the death (only with remove-self): the team goes, then the unit or its body.
    void didDie();
    // Draws a potion by weight; the chance is DEFAULT_DROP_POTION_CHANCE x the drop modifier.
    PotionDrop trySpawnPotion() const;

    virtual bool getRemoveSelfOnFinish() const { return removeSelf_; }
    virtual void setRemoveSelfOnFinish(bool remove) { removeSelf_ = remove; }
    virtual const std::string& getDeathAnimationName() const { return deathAnimation_; }
    virtual void setDeathAnimationName(const std::string& name) { deathAnimation_ = name; }
    virtual const std::string& getSoundEffect() const { return soundEffect_; }
    virtual void setSoundEffect(const std::string& sound) { soundEffect_ = sound; }
    virtual int getSoundPlaybackChance() const { return soundChance_; }
    virtual void setSoundPlaybackChance(int percent) { soundChance_ = percent; }
    virtual bool getLeaveBody() const { return leaveBody_; }
    virtual void setLeaveBody(bool leave) { leaveBody_ = leave; }
    virtual float getDefaultItemsDropModifier() const { return dropModifier_; }
    virtual void setDefaultItemsDropModifier(float modifier) { dropModifier_ = modifier; }

    const engine::VariantList& getRewards() const { return rewards_; }
    const std::vector<WeightedAnimation>& getAnimations() const { return animations_; }
    bool isDying() const { return dying_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    DeathComponent() = default;

    void pickWeightedAnimation();
    void playSound() const;
    void playDeathAnimation(engine::Node* owner);
    void layBodyDown(engine::Node* owner);

    std::string deathAnimation_ = "Death";
    std::string soundEffect_;
    engine::VariantMap setup_;
    engine::VariantList rewards_;
    std::vector<WeightedAnimation> animations_;
    bool removeSelf_ = true;
    int soundChance_ = 30;
    bool leaveBody_ = false;
    float dropModifier_ = 1;
    bool dying_ = false;
    bool finished_ = false;
};

}  // namespace ww
