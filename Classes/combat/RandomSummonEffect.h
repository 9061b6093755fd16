#pragma once

#include <string>

#include "combat/Effect.h"

namespace ww {

// Summons a few monsters of one type onto random battlefield lines ("RandomSummon"): after the
// start delay, n times (n uniform in [min count, max count], both included) a wait uniform in
// [min delay, max delay], then one monster on a line uniform in [0, line count).
//
// The sequence is an action on the unit, so it ends with it; it also stops summoning once the
// game is over or the unit has started dying. Outside a battle nothing happens.
//
// Data keys: "Type" (unit name, required), "StartDelay" (0), "MinDelay" (0.05), "MaxDelay" (1),
// "MinCount" (1), "MaxCount" (1; below "MinCount" is reported and taken as "MinCount"), "Inside"
// (false: the monsters walk in from outside the field).
class RandomSummonEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "RandomSummon";
    static constexpr int SUMMON_ACTION_TAG = 95742;

    static RandomSummonEffect* create(const std::string& unitType);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    virtual float getStartDelay() const { return startDelay_; }
    virtual void setStartDelay(float seconds) { startDelay_ = seconds; }
    virtual float getMinDelay() const { return minDelay_; }
    virtual void setMinDelay(float seconds) { minDelay_ = seconds; }
    virtual float getMaxDelay() const { return maxDelay_; }
    virtual void setMaxDelay(float seconds) { maxDelay_ = seconds; }
    virtual int getMinCount() const { return minCount_; }
    virtual void setMinCount(int count) { minCount_ = count; }
    virtual int getMaxCount() const { return maxCount_; }
    virtual void setMaxCount(int count) { maxCount_ = count; }
    virtual bool getInsideField() const { return inside_; }
    virtual void setInsideField(bool inside) { inside_ = inside; }

    Effect* clone() const override;
    void apply() override;

    const std::string& getUnitType() const { return unitType_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit RandomSummonEffect(const std::string& unitType);

    std::string unitType_;
    float startDelay_ = 0;
    float minDelay_ = 0.05f;
    float maxDelay_ = 1;
    int minCount_ = 1;
    int maxCount_ = 1;
    bool inside_ = false;
};

}  // namespace ww
