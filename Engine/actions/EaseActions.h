/*
 * Declares the eases in two styles: curves without parameters are template arguments of one class,
 * while curves with a rate or period get a class each that keeps the number in a base class field.
 * All of them share ActionEase, which holds the wrapped action and leaves the curve itself to
 * ease() in the subclasses. Each concrete class supplies its own create, clone and reverse,
 * because these must name the type and parameter to build.
 */
#pragma once

#include "actions/Action.h"
#include "actions/Easing.h"

namespace engine {

// Wraps an interval action and feeds it eased progress. The wrapper lasts as long as the inner
// action; changing its duration changes both.
class ActionEase : public ActionInterval {
public:
    // Takes the duration from the action; a null action is reported and makes init return false.
    bool init(ActionInterval* action);
    ActionInterval* getInnerAction() const { return inner_.get(); }
    void setDuration(float duration) override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // The inner action can get values below 0 or above 1, as back and elastic curves leave that
    // range, so its update must cope with them.
    void update(float t) override;

protected:
    // Maps linear progress to the value the inner action receives; called once per update.
    virtual float ease(float t) const = 0;
    ActionInterval* cloneInner() const;
    // The inner action's reverse, or nullptr (already reported) when it has none.
    ActionInterval* reverseInner() const;

    // Set by init; null until then.
    RefPtr<ActionInterval> inner_;
};

// An ease given by one curve; its reverse uses `ReverseCurve`, the curve played backwards.
template <float (*Curve)(float), float (*ReverseCurve)(float)>
class EaseCurveAction : public ActionEase {
public:
    static EaseCurveAction* create(ActionInterval* action) {
        return makeAutoreleased<EaseCurveAction>(action);
    }
    EaseCurveAction* clone() const override { return create(cloneInner()); }
    // Swaps the two curves, so reversing twice comes back to the first one. The result is usually
    // another instantiation of the template, hence the plain Action* return type.
    Action* reverse() const override {
        ActionInterval* inner = reverseInner();
        return inner ? EaseCurveAction<ReverseCurve, Curve>::create(inner) : nullptr;
    }

protected:
    float ease(float t) const override { return Curve(t); }
};

using EaseSineIn = EaseCurveAction<easing::sineIn, easing::sineOut>;
using EaseSineOut = EaseCurveAction<easing::sineOut, easing::sineIn>;
using EaseSineInOut = EaseCurveAction<easing::sineInOut, easing::sineInOut>;
using EaseBackIn = EaseCurveAction<easing::backIn, easing::backOut>;
using EaseBackOut = EaseCurveAction<easing::backOut, easing::backIn>;
using EaseBounceIn = EaseCurveAction<easing::bounceIn, easing::bounceOut>;
using EaseBounceOut = EaseCurveAction<easing::bounceOut, easing::bounceIn>;
using EaseExponentialIn = EaseCurveAction<easing::exponentialIn, easing::exponentialOut>;
using EaseExponentialOut = EaseCurveAction<easing::exponentialOut, easing::exponentialIn>;
using EaseExponentialInOut = EaseCurveAction<easing::exponentialInOut, easing::exponentialInOut>;

// Eases with a rate (the exponent of the curve).
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return rate_; }

protected:
    // Must not be 0 for EaseIn and EaseOut: easeOut and both reverse() methods divide by it.
    float rate_ = 1;
};

// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    EaseIn* reverse() const override;

protected:
    float ease(float t) const override { return easing::easeIn(t, rate_); }
};

// A rate above 1 starts fast: with rate 2, t = 0.5 gives about 0.71.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;

protected:
    float ease(float t) const override { return easing::easeOut(t, rate_); }
};

// Keeps its rate when reversed, unlike EaseIn and EaseOut, which take the reciprocal.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    float ease(float t) const override { return easing::easeInOut(t, rate_); }
};

// Elastic eases with an oscillation period (0.3 by default).
class EaseElastic : public ActionEase {
public:
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return period_; }

protected:
    float period_ = 0.3f;
};

// Swings ever wider before reaching the end; its reverse is an EaseElasticOut with the same
// period.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    Action* reverse() const override;

protected:
    float ease(float t) const override { return easing::elasticIn(t, period_); }
};

// Overshoots early, then settles in shrinking swings; its reverse is an EaseElasticIn with the
// same period.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    Action* reverse() const override;

protected:
    float ease(float t) const override { return easing::elasticOut(t, period_); }
};

}  // namespace engine
