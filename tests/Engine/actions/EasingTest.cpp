/*
 * Checks the easing curves as plain functions and then as actions wrapped around a move. The
 * function tests look at end points, known values and the mirror relation between the in and out
 * forms. The action tests run each wrapper to the middle of its time and compare the node's
 * position with the curve's value at 0.5, then finish it and run its reverse. A last test eases a
 * whole sequence, where the eased progress has to pick the right child.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ActionTestSupport.h"

using namespace engine;

namespace {

struct Curve {
    std::string name;
    std::function<float(float)> f;
};

// Curves with a second parameter are wrapped in lambdas, so that every entry fits the one-argument
// signature of `Curve::f`.
std::vector<Curve> allCurves() {
    using namespace easing;
    return {
        {"linear", linear},
        {"easeIn 2", [](float t) { return easeIn(t, 2); }},
        {"easeIn 0.5", [](float t) { return easeIn(t, 0.5f); }},
        {"easeOut 3", [](float t) { return easeOut(t, 3); }},
        {"easeInOut 2", [](float t) { return easeInOut(t, 2); }},
        {"sineIn", sineIn},
        {"sineOut", sineOut},
        {"sineInOut", sineInOut},
        {"backIn", backIn},
        {"backOut", backOut},
        {"bounceIn", bounceIn},
        {"bounceOut", bounceOut},
        {"elasticIn", [](float t) { return elasticIn(t); }},
        {"elasticOut 0.45", [](float t) { return elasticOut(t, 0.45f); }},
        {"exponentialIn", exponentialIn},
        {"exponentialOut", exponentialOut},
        {"exponentialInOut", exponentialInOut},
    };
}

// An eased action relies on these ends: a curve off at 0 would make its target jump at the start,
// and one off at 1 would leave it short of or beyond its goal.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Curve& c : allCurves()) {
        EXPECT_NEAR(c.f(0), 0, 1e-5f) << c.name;
        EXPECT_NEAR(c.f(1), 1, 1e-5f) << c.name;
    }
}

TEST(EasingTest, CurveShapes) {
    using namespace easing;
    // `easeIn` raises t to the rate, 0.5^2 = 0.25, and `easeOut` to its inverse, 0.25^(1/2) = 0.5.
    EXPECT_FLOAT_EQ(easeIn(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(easeOut(0.25f, 2), 0.5f);
    EXPECT_FLOAT_EQ(easeInOut(0.5f, 3), 0.5f);
    // Below the middle the curve lags behind linear time and above it runs ahead, meeting it at
    // 0.5.
    EXPECT_LT(easeInOut(0.25f, 2), 0.25f);
    EXPECT_GT(easeInOut(0.75f, 2), 0.75f);
    EXPECT_NEAR(sineInOut(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(backIn(0.3f), 0);   // pulls back first
    EXPECT_GT(backOut(0.7f), 1);  // overshoots
    EXPECT_GT(elasticOut(0.2f), 1);
    EXPECT_NEAR(bounceOut(1 / 2.75f), 1, 1e-5f);  // the first touch-down
    // Each in form is its out form turned about the centre. `t` gathers rounding errors, so the
    // loop may not land exactly on 1; the end points have their own test above.
    for (float t = 0; t <= 1; t += 0.05f) {
        EXPECT_NEAR(bounceIn(t), 1 - bounceOut(1 - t), 1e-6f);
        EXPECT_NEAR(sineOut(t), 1 - sineIn(1 - t), 1e-6f);
        EXPECT_NEAR(backOut(t), 1 - backIn(1 - t), 1e-5f);
    }
}

TEST(EaseActionTest, FeedsTheInnerActionEasedProgress) {
    struct Case {
        std::string name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        // Position after half the time of a move by 100, so it is 100 times the curve's value at
        // 0.5.
        float expectedAtHalf;
    };
    // The in-out curves pass through 0.5 at half time, hence 50. For EaseIn at rate 2 it is 100 *
    // 0.5^2 = 25, and for EaseOut 100 * 0.5^(1/2), about 70.7. Several other entries call the
    // curve function itself, so they check that the wrapper uses the right curve with the right
    // parameter, not the curve's own value.
    const std::vector<Case> cases = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 25},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 100 * std::sqrt(0.5f)},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 50},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 100 * easing::sineIn(0.5f)},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); },
         100 * easing::sineOut(0.5f)},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 50},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 100 * easing::backIn(0.5f)},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
         100 * easing::backOut(0.5f)},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
         100 * easing::bounceIn(0.5f)},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
         100 * easing::bounceOut(0.5f)},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         100 * easing::elasticIn(0.5f)},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); },
         100 * easing::elasticOut(0.5f, 0.4f)},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         100 * easing::exponentialIn(0.5f)},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         100 * easing::exponentialOut(0.5f)},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        // Two seconds rather than one, so that time and progress differ: `step(1)` is progress
        // 0.5.
        ActionInterval* eased = c.wrap(MoveBy::create(2, {100, 0}));
        ASSERT_NE(eased, nullptr);
        EXPECT_FLOAT_EQ(eased->getDuration(), 2);
        eased->startWithTarget(node);
        eased->step(1);
        EXPECT_NEAR(node->getPositionX(), c.expectedAtHalf, 1e-3f);
        eased->step(1);
        EXPECT_TRUE(eased->isDone());
        EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);

        // The reverse starts where the node now stands, at 100, and has to bring it back to 0 in
        // four steps of 0.5 s.
        Action* reverse = eased->reverse();
        ASSERT_NE(reverse, nullptr);
        actiontest::runByHand(reverse, node, 0.5f);
        EXPECT_NEAR(node->getPositionX(), 0, 1e-3f);
    }
}

TEST(EaseActionTest, EasesAWholeSequence) {
    Node* node = Node::create();
    auto* eased =
        EaseIn::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {10, 0})), 2);
    eased->startWithTarget(node);
    eased->step(0.5f);  // eased progress 0.25: halfway through the first move
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4f);
    // From eased progress 0.25 this step goes to 1, so it has to finish the first move and run the
    // entire second one.
    eased->step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
}

}  // namespace
