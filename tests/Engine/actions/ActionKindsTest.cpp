/*
 * Checks what interval, instant, composite and eased actions do to a node, driving them by hand
 * with no ActionManager involved. A table pairs a factory for each action with the end state it
 * must reach, and one parameterised test runs both the action and its clone on fresh nodes. The
 * other tests look at values midway, moves that overlap, tweens, callbacks and reversal, including
 * the actions that can't be reversed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ActionTestSupport.h"
#include "base/Log.h"

using namespace engine;
using actiontest::runByHand;

namespace {

// Every node in these tests starts from this state.
Node* makeStartNode() {
    // The start values make relative and absolute actions tell apart: MoveTo {50, 60} ends at (50,
    // 60), while MoveBy {5, -5} ends at (15, 15).
    Node* node = Node::create();
    node->setPosition(10, 20);
    node->setRotation(30);
    node->setScale(2);
    node->setColor(Color3B{200, 100, 50});
    node->setOpacity(100);
    return node;
}

// One row of the table. It holds a factory instead of an action, so that the action is created
// inside the test that runs it and not while the tests are being registered.
struct KindCase {
    std::string name;
    std::function<Action*()> make;
    Action::Kind kind;
    std::function<void(const Node&)> expectEnd;
};

void expectPosition(const Node& node, float x, float y) {
    EXPECT_NEAR(node.getPositionX(), x, 1e-3f);
    EXPECT_NEAR(node.getPositionY(), y, 1e-3f);
}

void expectColor(const Node& node, Color3B color) {
    EXPECT_EQ(node.getColor().r, color.r);
    EXPECT_EQ(node.getColor().g, color.g);
    EXPECT_EQ(node.getColor().b, color.b);
}

const std::vector<KindCase>& kindCases() {
    using K = Action::Kind;
    static const std::vector<KindCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {50, 60});
         },
         K::Finite, [](const Node& n) { expectPosition(n, 50, 60); }},
        {"MoveBy",
         [] {
             return MoveBy::create(1, {5, -5});
         },
         K::Finite, [](const Node& n) { expectPosition(n, 15, 15); }},
        {"JumpTo",
         [] {
             // Neither the height of 30 nor the three hops show in the end state, because a jump
             // lands exactly on its end point.
             return JumpTo::create(1, {40, 20}, 30, 3);
         },
         K::Finite, [](const Node& n) { expectPosition(n, 40, 20); }},
        {"JumpBy",
         [] {
             return JumpBy::create(1, {10, 0}, 30, 2);
         },
         K::Finite, [](const Node& n) { expectPosition(n, 20, 20); }},
        {"RotateTo", [] { return RotateTo::create(1, 90); }, K::Finite,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 90); }},
        {"RotateBy", [] { return RotateBy::create(1, -45); }, K::Finite,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), -15); }},
        {"ScaleTo uniform", [] { return ScaleTo::create(1, 3); }, K::Finite,
         [](const Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 3);
             EXPECT_FLOAT_EQ(n.getScaleY(), 3);
         }},
        {"ScaleTo x/y", [] { return ScaleTo::create(1, 3, 4); }, K::Finite,
         [](const Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 3);
             EXPECT_FLOAT_EQ(n.getScaleY(), 4);
         }},
        {"ScaleBy x/y", [] { return ScaleBy::create(1, 0.5f, 2); }, K::Finite,
         [](const Node& n) {
             // The factors multiply the start scale of 2: 2 x 0.5 = 1 and 2 x 2 = 4.
             EXPECT_FLOAT_EQ(n.getScaleX(), 1);
             EXPECT_FLOAT_EQ(n.getScaleY(), 4);
         }},
        {"TintTo", [] { return TintTo::create(1, 10, 20, 30); }, K::Finite,
         [](const Node& n) {
             expectColor(n, {10, 20, 30});
         }},
        {"TintBy clamps", [] { return TintBy::create(1, 100, -200, 10); }, K::Finite,
         [](const Node& n) {
             // From (200, 100, 50): 200 + 100 stops at 255, 100 - 200 stops at 0, and 50 + 10
             // gives 60.
             expectColor(n, {255, 0, 60});
         }},
        {"FadeIn", [] { return FadeIn::create(1); }, K::Finite,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(1); }, K::Finite,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(1, 128); }, K::Finite,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"DelayTime", [] { return DelayTime::create(1); }, K::Finite,
         [](const Node& n) { expectPosition(n, 10, 20); }},
        {"Hide", [] { return Hide::create(); }, K::Instant,
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }, K::Instant,
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Show after Hide", [] { return Sequence::create(Hide::create(), Show::create()); }, K::Finite,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"Place",
         [] {
             return Place::create({-3, 4});
         },
         K::Instant, [](const Node& n) { expectPosition(n, -3, 4); }},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 60));
         },
         K::Finite,
         [](const Node& n) {
             // Both halves must have run in full: x goes from 10 to 20 and the rotation from 30 to
             // 90.
             expectPosition(n, 20, 20);
             EXPECT_FLOAT_EQ(n.getRotation(), 90);
         }},
        {"Spawn",
         [] {
             return Spawn::create(MoveBy::create(1, {10, 0}), FadeOut::create(0.5f));
         },
         K::Finite,
         [](const Node& n) {
             // The fade is over after 0.5 s but the move needs 1 s, so the spawn has to last as
             // long as its longest part and the opacity has to stay at 0 meanwhile.
             expectPosition(n, 20, 20);
             EXPECT_EQ(n.getOpacity(), 0);
         }},
        {"Repeat",
         [] {
             // Each round starts where the last one ended, so four moves of (1, 1) lead from (10,
             // 20) to (14, 24).
             return Repeat::create(MoveBy::create(0.25f, {1, 1}), 4);
         },
         K::Finite, [](const Node& n) { expectPosition(n, 14, 24); }},
        {"EaseIn",
         [] {
             return EaseIn::create(MoveBy::create(1, {100, 0}), 2);
         },
         K::Finite, [](const Node& n) { expectPosition(n, 110, 20); }},
        {"EaseBackOut",
         [] {
             // This ease and the elastic one below swing past the target on the way, yet both must
             // settle at exactly 10 + 100 = 110.
             return EaseBackOut::create(MoveBy::create(1, {100, 0}));
         },
         K::Finite, [](const Node& n) { expectPosition(n, 110, 20); }},
        {"EaseElasticOut",
         [] {
             return EaseElasticOut::create(MoveBy::create(1, {100, 0}));
         },
         K::Finite, [](const Node& n) { expectPosition(n, 110, 20); }},
    };
    return cases;
}

class ActionKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(ActionKindTest, ReachesItsEndStateAndSoDoesItsClone) {
    const KindCase& c = GetParam();
    Action* action = c.make();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getKind(), c.kind);

    Action* copy = action->clone();  // before running: a clone must not depend on the original's run
    Node* node = makeStartNode();
    // Steps of 0.3 s reach 0.3, 0.6, 0.9 and 1.2, so an action of 1 s takes four. The last step
    // runs past the duration, which means the end state must be exact and not 1.2 times the
    // change.
    EXPECT_LE(runByHand(action, node, 0.3f), 4);
    c.expectEnd(*node);
    EXPECT_EQ(action->getTarget(), nullptr);  // stop forgets the target

    ASSERT_NE(copy, nullptr);
    Node* other = makeStartNode();
    runByHand(copy, other, 0.3f);
    c.expectEnd(*other);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionKindTest, testing::ValuesIn(kindCases()),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             std::string name;
                             // GoogleTest doesn't accept spaces or slashes in a parameter name, so
                             // "ScaleTo x/y" becomes "ScaleTo_x_y". Case names must still differ
                             // after this replacement. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(IntervalActionTest, MidwayValues) {
    Node* node = makeStartNode();

    Action* move = MoveBy::create(1, {10, -10});
    move->startWithTarget(node);
    move->step(0.5f);
    // Half of (10, -10) added to the start at (10, 20).
    expectPosition(*node, 15, 15);

    node->setPosition(0, 0);
    Action* jump = JumpBy::create(1, {100, 0}, 40, 2);  // two hops: the first peaks at t = 0.25
    jump->startWithTarget(node);
    jump->step(0.25f);
    // A quarter of the 100 px is 25, and the first hop is at its full height of 40. At 0.5 s that
    // hop has landed, so y is 0 again with x at 50.
    expectPosition(*node, 25, 40);
    jump->step(0.25f);
    expectPosition(*node, 50, 0);

    Action* fade = FadeTo::create(1, 200);  // from 100
    fade->startWithTarget(node);
    fade->step(0.5f);
    EXPECT_EQ(node->getOpacity(), 150);
}

TEST(IntervalActionTest, RotateToTakesTheShortWay) {
    struct Case {
        float from, to, midway;
    };
    // The turn is the signed difference brought to at most half a circle. From 30 to 300 that is
    // -90 and not +270, so midway is 30 - 45 = -15; from 350 to 10 it is +20, passing 360. A tie,
    // such as 0 to 180, turns in the positive direction. Midway angles aren't wrapped, hence 360
    // and -180.
    for (Case c : {Case{30, 300, -15}, Case{350, 10, 360}, Case{10, 350, 0}, Case{0, 180, 90},
                   Case{-170, 170, -180}}) {
        Node* node = Node::create();
        node->setRotation(c.from);
        Action* rotate = RotateTo::create(1, c.to);
        rotate->startWithTarget(node);
        rotate->step(0.5f);
        EXPECT_NEAR(node->getRotation(), c.midway, 1e-3f) << c.from << " -> " << c.to;
        rotate->step(0.5f);
        // Turning from 30 by -90 arrives at -60, the same direction as 300. The node must still
        // end with the angle that was asked for.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST(IntervalActionTest, MovesAddUpAndFollowOutsideChanges) {
    Node* node = Node::create();
    Action* right = MoveBy::create(1, {10, 0});
    Action* up = MoveBy::create(1, {0, 10});
    right->startWithTarget(node);
    up->startWithTarget(node);
    right->step(0.5f);
    up->step(0.5f);
    // Each move adds its own share to the current position, so two running together don't
    // overwrite each other: one brings 5 in x, the other 5 in y.
    expectPosition(*node, 5, 5);
    node->setPosition(100, 100);  // e.g. a physics body moved it
    right->step(0.5f);
    up->step(0.5f);
    // The remaining halves are added to the new position. Moves that computed from their start
    // point would have pulled the node back to (10, 10).
    expectPosition(*node, 105, 105);
}

TEST(ActionTweenTest, TellsTheDelegateTheValueAndKey) {
    auto* node = actiontest::TweenNode::create();
    Action* tween = ActionTween::create(1, "Radius", 10, 30);
    runByHand(tween, node, 0.5f);
    // Two steps of 0.5 s give two values, 20 and 30. The start value of 10 isn't sent.
    ASSERT_EQ(node->values.size(), 2u);
    EXPECT_FLOAT_EQ(node->values[0], 20);
    EXPECT_FLOAT_EQ(node->values[1], 30);
    EXPECT_EQ(node->keys[1], "Radius");

    node->values.clear();
    // The reverse goes from 30 back to 10, and a single step of 1 s takes it straight to the end.
    // The list was cleared first so that only this run is counted.
    runByHand(tween->reverse(), node, 1);
    ASSERT_EQ(node->values.size(), 1u);
    EXPECT_FLOAT_EQ(node->values[0], 10);
}

TEST(ActionTweenTest, ATargetThatIsNoDelegateIsReported) {
    ScopedLogCapture log;
    Node* node = Node::create();
    runByHand(ActionTween::create(1, "Amount", 0, 1), node, 0.5f);
    // One report for the whole run, not one for each step.
    EXPECT_EQ(log.assertionCount(), 1u);
}

TEST(InstantActionTest, CallFuncCallsOncePerRun) {
    int calls = 0;
    Action* call = CallFunc::create([&] { ++calls; });
    Node* node = Node::create();
    // An instant action is finished after its first step, whatever the step length. The clone
    // below shares the callback, so it raises the same counter.
    EXPECT_EQ(runByHand(call, node, 0.1f), 1);
    EXPECT_EQ(calls, 1);
    runByHand(call->clone(), node, 0.1f);
    EXPECT_EQ(calls, 2);
}

// Running an action and then its reverse brings the node back to where it started.
TEST(ReverseTest, RoundTripsBackToTheStart) {
    const std::vector<std::pair<std::string, std::function<FiniteTimeAction*()>>> cases = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {30, -7});
         }},
        {"JumpBy",
         [] {
             return JumpBy::create(1, {30, 5}, 20, 2);
         }},
        {"RotateBy", [] { return RotateBy::create(1, 270); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 4, 0.5f); }},
        {"TintBy", [] { return TintBy::create(1, 50, -100, 20); }},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 90));
         }},
        {"Spawn",
         [] {
             return Spawn::create(MoveBy::create(0.5f, {10, 0}), ScaleBy::create(1, 2));
         }},
        {"Repeat",
         [] {
             return Repeat::create(MoveBy::create(0.25f, {3, 0}), 3);
         }},
        {"Delay", [] { return DelayTime::create(1); }},
        {"EaseIn",
         [] {
             return EaseIn::create(MoveBy::create(1, {10, 10}), 3);
         }},
        {"EaseSineIn",
         [] {
             return EaseSineIn::create(MoveBy::create(1, {10, 10}));
         }},
        {"EaseElasticIn",
         [] {
             return EaseElasticIn::create(MoveBy::create(1, {10, 10}));
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Node* node = makeStartNode();
        FiniteTimeAction* action = make();
        // The reverse is made before the action has run, so it can only rest on the action's own
        // parameters and not on anything stored during a run.
        Action* reverse = action->reverse();
        ASSERT_NE(reverse, nullptr);
        runByHand(action, node, 0.3f);
        runByHand(reverse, node, 0.3f);
        expectPosition(*node, 10, 20);
        // Turning by 270 passes through 300 and must come back to 30, not to an equivalent angle
        // such as 390.
        EXPECT_NEAR(node->getRotation(), 30, 1e-3f);
        EXPECT_NEAR(node->getScaleX(), 2, 1e-5f);
        EXPECT_NEAR(node->getScaleY(), 2, 1e-5f);
        // The TintBy case stays within 0 to 255, reaching (250, 0, 70). A clamped channel would
        // lose part of the change, and the reverse couldn't restore it.
        expectColor(*node, {200, 100, 50});
    }
}

TEST(ReverseTest, PairsThatUndoEachOther) {
    Node* node = makeStartNode();
    // The order gives each step something to change: the first leaves the opacity at 0 for the
    // next to raise to 255, and the reversed Show hides the node before the reversed Hide shows
    // it.
    runByHand(FadeIn::create(1)->reverse(), node, 1);
    EXPECT_EQ(node->getOpacity(), 0);
    runByHand(FadeOut::create(1)->reverse(), node, 1);
    EXPECT_EQ(node->getOpacity(), 255);
    runByHand(Show::create()->reverse(), node, 1);
    EXPECT_FALSE(node->isVisible());
    runByHand(Hide::create()->reverse(), node, 1);
    EXPECT_TRUE(node->isVisible());
}

TEST(ReverseTest, ActionsWithoutAReverseReportAndGiveNothing) {
    // Actions with an absolute goal don't hold the state they would have to return to, and a
    // callback or a removal can't be undone. One such child is enough to make a Sequence, Repeat
    // or ease irreversible.
    const std::vector<std::pair<std::string, std::function<Action*()>>> cases = {
        {"MoveTo", [] { return MoveTo::create(1, {}); }},
        {"JumpTo", [] { return JumpTo::create(1, {}, 1, 1); }},
        {"RotateTo", [] { return RotateTo::create(1, 0); }},
        {"ScaleTo", [] { return ScaleTo::create(1, 1); }},
        {"TintTo", [] { return TintTo::create(1, 0, 0, 0); }},
        {"FadeTo", [] { return FadeTo::create(1, 0); }},
        {"CallFunc", [] { return CallFunc::create([] {}); }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }},
        {"Place", [] { return Place::create({}); }},
        {"Sequence with a MoveTo",
         [] { return Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {})); }},
        {"Repeat of a MoveTo", [] { return Repeat::create(MoveTo::create(1, {}), 2); }},
        {"EaseOut of a MoveTo", [] { return EaseOut::create(MoveTo::create(1, {}), 2); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Action* action = make();
        ScopedLogCapture log;
        EXPECT_EQ(action->reverse(), nullptr);
        // Exactly one report is expected for the nested cases too, so a wrapper whose child fails
        // to reverse must not add a second. The capture opens after the action is made, so it
        // counts only what reverse() logs.
        EXPECT_EQ(log.assertionCount(), 1u);
    }
}

}  // namespace
