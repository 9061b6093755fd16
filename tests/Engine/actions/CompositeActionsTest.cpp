/*
 * Checks how actions built from other actions divide time among their children. The tests start an
 * action on a fresh node, feed it chosen time steps and compare the node's position, rotation or a
 * call counter with values worked out from the elapsed time. They cover time left over at the
 * joints between children, instants that take no time, refused combinations and a duration changed
 * in mid-run. The steps are often larger than a child or a lap, since that is where time could be
 * lost or calls skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "ActionTestSupport.h"
#include "base/Log.h"

using namespace engine;
using actiontest::runByHand;

namespace {

// The moves run one after another, so the chain lasts `count * duration` and shifts the node by
// `count * dx`.
Sequence* chainOfMoves(int count, float duration, float dx) {
    std::vector<Action*> moves;
    for (int i = 0; i < count; ++i) moves.push_back(MoveBy::create(duration, {dx, 0}));
    return Sequence::create(moves);
}

TEST(SequenceTest, CarriesLeftoverTimeIntoTheNextMove) {
    Node* node = Node::create();
    Sequence* moves = chainOfMoves(3, 0.1f, 10);
    moves->startWithTarget(node);
    // 0.25 s covers two whole moves and half of the third: 10 + 10 + 5 = 25. The next step brings
    // the total to 0.5 s, past the 0.3 s end, and the position must stay at 30.
    moves->step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    EXPECT_FALSE(moves->isDone());
    moves->step(0.25f);
    EXPECT_TRUE(moves->isDone());
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

// Sixteen moves of 1/16 s: however the frames cut them, no time is lost at the joints.
TEST(SequenceTest, LongChainsDoNotDrift) {
    struct Case {
        float dt;
        int frames;
        float expectedX;
    };
    // The expected x is elapsed time divided by 0.0625: 5 * 0.1 s gives 8 moves, 7 * 0.05 s gives
    // 5.6, 20 * 0.03 s gives 9.6 and 10 * 0.1 s gives all 16.
    for (Case c : {Case{0.1f, 5, 8}, Case{0.05f, 7, 5.6f}, Case{0.03f, 20, 9.6f}, Case{0.1f, 10, 16}}) {
        Node* node = Node::create();
        Sequence* chain = chainOfMoves(16, 0.0625f, 1);
        chain->startWithTarget(node);
        for (int i = 0; i < c.frames; ++i) chain->step(c.dt);
        EXPECT_NEAR(node->getPositionX(), c.expectedX, 1e-3f) << "dt " << c.dt;
    }
}

TEST(SequenceTest, AStepOverSeveralChildrenRunsEachOnceInOrder) {
    std::string calls;
    Sequence* sequence = Sequence::create(CallFunc::create([&] { calls += 'a'; }), DelayTime::create(0.1f),
                                          CallFunc::create([&] { calls += 'b'; }), DelayTime::create(0.1f),
                                          CallFunc::create([&] { calls += 'c'; }));
    ASSERT_NE(sequence, nullptr);
    // The calls add no time, so only the two delays count.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.2f);
    Node* node = Node::create();
    sequence->startWithTarget(node);
    // The first call sits at time 0 and runs in the first step; the second has to wait for the 0.1
    // s delay.
    sequence->step(0.05f);
    EXPECT_EQ(calls, "a");
    // This one step crosses the rest of the first delay, "b", the second delay and "c".
    sequence->step(1);
    EXPECT_EQ(calls, "abc");
    EXPECT_TRUE(sequence->isDone());
    // Stepping a finished sequence must not run its calls again.
    sequence->step(1);
    EXPECT_EQ(calls, "abc");
}

TEST(SequenceTest, OfInstantsOnlyIsDoneAfterOneStep) {
    int calls = 0;
    Sequence* sequence =
        Sequence::create(CallFunc::create([&] { ++calls; }), CallFunc::create([&] { ++calls; }));
    // Zero duration does not make the sequence done at its start: one step is still needed to run
    // both calls.
    EXPECT_EQ(runByHand(sequence, Node::create(), 0.016f), 1);
    EXPECT_EQ(calls, 2);
}

TEST(SequenceTest, StartsEachChildWhenItsTurnComes) {
    Node* node = Node::create();
    Sequence* sequence = Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveTo::create(0.5f, {0, 0}));
    sequence->startWithTarget(node);
    node->setPosition(100, 0);  // before the MoveBy ran: it follows
    // The MoveBy takes its origin when it first runs, not in `startWithTarget`, so it ends at 100
    // + 10 = 110.
    sequence->step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110);
    // Half of the MoveTo's 0.5 s has passed, so x is halfway from 110 to 0, which is 55.
    sequence->step(0.25f);  // the MoveTo started from 110
    EXPECT_NEAR(node->getPositionX(), 55, 1e-3f);
}

TEST(SpawnTest, RunsChildrenTogetherForTheLongestDuration) {
    int calls = 0;
    Node* node = Node::create();
    Spawn* spawn = Spawn::create(MoveBy::create(1, {10, 0}), RotateBy::create(0.5f, 90),
                                 CallFunc::create([&] { ++calls; }));
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    spawn->startWithTarget(node);
    // Children share the clock but keep their own durations: 0.25 s is a quarter of the move (2.5)
    // and half of the rotation (45).
    spawn->step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 2.5f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 45, 1e-3f);
    // At 0.75 s the rotation is past its 0.5 s and must hold 90 while the move goes on.
    spawn->step(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    spawn->step(0.5f);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(calls, 1);
}

TEST(RepeatTest, RunsEveryLapWhateverTheStep) {
    // The steps cut the 0.1 s lap in different ways: 0.05 divides it, 0.07 straddles its end, 0.35
    // passes all three laps at once and 5 overshoots by far. The call closes the lap, so a lap
    // skipped at a joint would show as a missing call.
    for (float dt : {0.05f, 0.1f, 0.07f, 0.35f, 5.0f}) {
        int calls = 0;
        Repeat* repeat =
            Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3);
        ASSERT_NE(repeat, nullptr);
        EXPECT_NEAR(repeat->getDuration(), 0.3f, 1e-6f);
        runByHand(repeat, Node::create(), dt);
        EXPECT_EQ(calls, 3) << "dt " << dt;
    }
}

TEST(RepeatTest, InstantAndZeroCounts) {
    int calls = 0;
    Action* fourCalls = Repeat::create(CallFunc::create([&] { ++calls; }), 4);
    // Laps of zero length all fit into the first step, so four calls need only one.
    EXPECT_EQ(runByHand(fourCalls, Node::create(), 0.016f), 1);
    EXPECT_EQ(calls, 4);

    calls = 0;
    // With a count of 0 the inner action must not run even once.
    runByHand(Repeat::create(CallFunc::create([&] { ++calls; }), 0), Node::create(), 0.016f);
    EXPECT_EQ(calls, 0);
}

TEST(RepeatTest, MovesRestartFromWhereTheLastLapEnded) {
    Node* node = Node::create();
    Repeat* repeat = Repeat::create(MoveBy::create(0.5f, {10, 0}), 3);
    repeat->startWithTarget(node);
    // Lap one ends at 10 after 0.5 s, and the remaining 0.25 s is half of lap two: 10 + 5 = 15. A
    // lap restarting from the original position would give 5.
    repeat->step(0.75f);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3f);
    repeat->step(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST(RepeatForeverTest, NeverEndsAndCarriesLeftoverIntoEachLap) {
    Node* node = Node::create();
    RepeatForever* forever = RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})));
    ASSERT_NE(forever, nullptr);
    EXPECT_EQ(forever->getKind(), Action::Kind::Endless);
    forever->startWithTarget(node);
    // 0.5 s takes the node to 10 and the other 0.25 s brings it halfway back, to 5.
    forever->step(0.75f);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3f);
    forever->step(0.5f);  // 1.25 s: a quarter into the second lap
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3f);
    EXPECT_FALSE(forever->isDone());
}

TEST(RepeatForeverTest, CountsLapsExactly) {
    int laps = 0;
    RepeatForever* forever =
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++laps; })));
    forever->startWithTarget(Node::create());
    // 21 steps make 2.1 s, or 8.4 laps of 0.25 s, so eight laps are complete. The extra second
    // brings 3.1 s, or 12.4 laps.
    for (int i = 0; i < 21; ++i) forever->step(0.1f);
    EXPECT_EQ(laps, 8);
    forever->step(1);  // one big step: four more laps
    EXPECT_EQ(laps, 12);
}

TEST(RepeatForeverTest, AZeroLengthActionRunsOncePerStep) {
    int calls = 0;
    RepeatForever* forever = RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; })));
    forever->startWithTarget(Node::create());
    // Laps without length use up no time, so elapsed time cannot tell how many are due; the rule
    // is one lap for each step.
    for (int i = 0; i < 5; ++i) forever->step(0.1f);
    EXPECT_EQ(calls, 5);
}

TEST(CompositeRefusalTest, EndlessOrMissingActionsAreReported) {
    // The factories are lambdas so that the creation, and whatever it reports, happens inside the
    // log capture below. An instant by itself is refused by RepeatForever, while the test above
    // shows that a sequence holding just an instant is accepted.
    const std::vector<std::pair<std::string, std::function<Action*()>>> cases = {
        {"Sequence of an endless action",
         [] { return Sequence::create(DelayTime::create(1), RepeatForever::create(DelayTime::create(1))); }},
        {"Sequence with a missing action", [] { return Sequence::create(std::vector<Action*>{nullptr}); }},
        {"Spawn of an endless action",
         [] { return Spawn::create(RepeatForever::create(DelayTime::create(1))); }},
        {"Repeat of an endless action",
         [] { return Repeat::create(RepeatForever::create(DelayTime::create(1)), 2); }},
        {"Repeat of nothing", [] { return Repeat::create(nullptr, 2); }},
        {"RepeatForever of an instant", [] { return RepeatForever::create(Show::create()); }},
        {"RepeatForever of an endless action",
         [] { return RepeatForever::create(RepeatForever::create(DelayTime::create(1))); }},
        {"Ease of nothing", [] { return EaseIn::create(nullptr, 2); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case starts the count at zero, so one refusal has to give exactly
        // one report.
        ScopedLogCapture log;
        EXPECT_EQ(make(), nullptr);
        EXPECT_EQ(log.assertionCount(), 1u);
    }
}

TEST(DurationChangeTest, KeepsTheElapsedTime) {
    Node* node = Node::create();
    MoveBy* move = MoveBy::create(1, {100, 0});
    move->startWithTarget(node);
    move->step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    move->setDuration(0.5f);
    // A step of zero adds no time but applies the new duration: the 0.25 s already elapsed is now
    // half of 0.5 s.
    move->step(0);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    move->setDuration(0.01f);  // cut short: the next step finishes it
    move->step(0.016f);
    EXPECT_TRUE(move->isDone());
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST(DurationChangeTest, ACustomActionShortensItselfWhileRunning) {
    auto* probe = actiontest::ProbeAction::create(2);
    // Steps of 0.25 s give progress 0.125 and then 0.25, which passes the limit and cuts the
    // duration from 2 s to 0.5 s during `update`. The run still takes a third step, whose 0.75 s
    // out of 0.5 s is limited to progress 1.
    probe->onUpdate = [&](float t) {
        if (t > 0.2f) probe->setDuration(0.5f);
    };
    EXPECT_EQ(runByHand(probe, Node::create(), 0.25f), 3);
    ASSERT_EQ(probe->progress.size(), 3u);
    EXPECT_FLOAT_EQ(probe->progress[1], 0.25f);
    EXPECT_FLOAT_EQ(probe->progress[2], 1);
}

}  // namespace
