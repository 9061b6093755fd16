#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Variant.h"
#include "entity/NodeLinkComponent.h"

namespace engine {
class Node;
}

namespace ww {

// A small data-defined action on one unit (damage, heal, a modifier...), the common currency of
// weapons, spells, items, skills, troops and unit states.
//
// A prototype (held by a warhead, an item, a skill) is never started: deliverers clone it, or add
// it as a permanent effect and later remove it by identity. A running instance belongs to one
// effects component, which steps it every frame: start (first application), repeats every
// repeat interval while it lasts, stop (decline undoes lasting changes). Two effects are "the
// same" when identity and name match; clones keep the identity.
class Effect : public engine::Ref {
public:
    static constexpr float DURATION_NONE = 0;
    static constexpr float DURATION_INFINITY = -1;
    // Intervals at or below this do not repeat.
    static constexpr float MIN_REPEAT_INTERVAL = 1.1920929e-7f;

    virtual float getRepeatInterval() const { return repeatInterval_; }
    virtual void setRepeatInterval(float seconds) { repeatInterval_ = seconds; }
    virtual float getMultiplier() const { return multiplier_; }
    virtual void setMultiplier(float multiplier) { multiplier_ = multiplier; }
    virtual float getChance() const { return chance_; }
    virtual void setChance(float chance) { chance_ = chance; }
    // For the description texts of items, skills and spells: "Duration", "RepeatInterval" and
    // "Chance"; null for other keys unless a subclass knows them.
    virtual engine::Variant getDescriptionValueForKey(const std::string& key) const;
    // Links to the unit that caused the effect (giving it a NodeLink when it has none).
    virtual void setOwner(engine::Node* owner);
    // A copy with the same owner, identity, duration, repeat interval and chance, at multiplier 1.
    virtual Effect* clone() const = 0;
    virtual void apply() = 0;
    virtual void decline() {}

    // Sets the target and applies once, with probability chance x multiplier. Starting a running
    // effect is reported and ignored.
    void startWithTarget(engine::Node* target);
    // Advances time; applies again (at most once per call) when a repeat interval has built up.
    void step(float dt);
    // Declines when running, then forgets the target.
    void stop();
    // Lasts at least `seconds` more from now (negative: endless).
    void expand(float seconds);

    float getDuration() const { return duration_; }
    void setDuration(float seconds);
    bool isEndless() const { return endless_; }
    float getElapsed() const { return elapsed_; }
    bool isRunning() const { return target_ != nullptr; }
    bool hasExpired() const { return !endless_ && elapsed_ >= duration_; }
    engine::Node* getTarget() const { return target_; }
    // The unit that caused the effect, or nullptr once it is gone.
    engine::Node* getOwner() const { return owner_ ? owner_->getOwner() : nullptr; }
    int getIdentity() const { return identity_; }
    void setIdentity(int identity) { identity_ = identity; }
    const std::string& getName() const { return name_; }
    bool isSameAs(const Effect& other) const { return identity_ == other.identity_ && name_ == other.name_; }

protected:
    explicit Effect(std::string name);
    // The shared part of clone(): everything but the multiplier and the subclass's own data.
    void copyBaseTo(Effect& copy) const;
    void setEffectName(std::string name) { name_ = std::move(name); }
    // One roll against chance x multiplier.
    bool rollChance() const;

private:
    float repeatInterval_ = -1;
    float chance_ = 1;
    float multiplier_ = 1;
    int identity_;
    engine::Node* target_ = nullptr;  // the unit it runs on; its effects component stops it before it goes
    float duration_ = DURATION_NONE;
    float elapsed_ = 0;
    float sinceLastRepeat_ = 0;
    std::string name_;
    bool endless_ = false;
    engine::RefPtr<NodeLinkComponent> owner_;
};

}  // namespace ww
