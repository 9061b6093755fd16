/*
 * Feeds key-value descriptions to the actions loader, runs what it builds on a skeleton unit in a
 * stepped scene, and reads the result off the node. Good descriptions are judged by duration,
 * action count or the node's final state. Bad ones must give null and at least one reported
 * assertion. The last test takes the longer way, through a prefab whose renderer lists its
 * actions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/units/UnitsTestSupport.h"
#include "actions/CompositeActions.h"
#include "app/GameApplication.h"
#include "base/Log.h"
#include "entity/ComponentsLoader.h"
#include "entity/Prefab.h"
#include "units/ActionsLoader.h"
#include "units/AnimationComponent.h"
#include "units/ExtendedSequence.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

VariantMap delay(float seconds) {
    return {{"Class", "Delay"}, {"Duration", seconds}};
}

class ActionsLoaderTest : public unitstest::SceneTest {
protected:
    static ActionsLoader& loader() { return ActionsLoader::getInstance(); }

    // The scene owns the node and the caller gets a borrowed pointer. The animation component is
    // attached because some descriptions play skeleton animations on the node.
    engine::Node* addNode() {
        engine::Node* node = unitstest::makeSkeletonUnit();
        node->addComponent(AnimationComponent::create());
        scene->addChild(node);
        return node;
    }
    // Seconds until the node runs no action, or -1 when it still runs one after `limit`.
    float runTime(engine::Node* node, engine::Action* action, float limit = 10) {
        node->runAction(action);
        // Time is counted in whole frames and checked after each step, so the result is a multiple
        // of FRAME and at least one FRAME. That is why -1 can't be mistaken for a duration.
        for (int frame = 1; frame <= static_cast<int>(limit / FRAME); ++frame) {
            step(FRAME);
            if (node->getNumberOfRunningActions() == 0) return static_cast<float>(frame) * FRAME;
        }
        return -1;
    }
};

TEST_F(ActionsLoaderTest, RepeatCountsItsLapsOrRunsForever) {
    // Three laps of 1 s make 3 s; the tolerance of one and a half frames lets the end be noticed a
    // frame late.
    const VariantMap counted{{"Class", "Repeat"}, {"Times", 3}, {"Action", delay(1)}};
    EXPECT_NEAR(runTime(addNode(), loader().createAction(counted)), 3, 1.5f * FRAME);
    // Without "Times" the repeat has no last lap, so runTime gives up at its default limit of 10 s
    // and returns -1.
    const VariantMap endless{{"Class", "Repeat"}, {"Action", delay(1)}};
    EXPECT_EQ(runTime(addNode(), loader().createAction(endless)), -1);
}

TEST_F(ActionsLoaderTest, APlainSequenceDropsSkeletonAnimationsAnExtendedOneKeepsThem) {
    // The same three entries go through both forms below, so any difference comes from the kind of
    // sequence and not from its contents.
    const VariantList list{delay(0.5f), VariantMap{{"Class", "AnimateSkeleton"}, {"Animation", "Death"}},
                           VariantMap{{"Class", "FadeOut"}, {"Duration", 0.2f}}};
    // A bare list becomes a plain sequence. The skeleton animation is left out, which leaves two
    // actions lasting 0.5 + 0.2 = 0.7 s.
    auto* plain = dynamic_cast<engine::Sequence*>(loader().createAction(Variant(list)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getActionCount(), 2u);
    EXPECT_FLOAT_EQ(plain->getDuration(), 0.7f);

    auto* extended = dynamic_cast<ExtendedSequence*>(
        loader().createAction(VariantMap{{"Class", "ExtendedSequence"}, {"Actions", list}}));
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->getActionCount(), 3u);
    engine::Node* node = addNode();
    // Delay 0.5 s, the 0.5 s death, fade 0.2 s: each starts in the frame after the last ended.
    EXPECT_NEAR(runTime(node, extended), 1.2f, 3 * FRAME);
    // Opacity 0 shows that the fade, the last entry, ran to its end after the death animation.
    EXPECT_EQ(node->getOpacity(), 0);
}

struct TypeCase {
    const char* name;
    // Durations in a description must add up to less than the 0.2 s the test steps, or the check
    // would see a half-finished action. FadeOutThenIn, for instance, needs 0.05 + 0.05 = 0.1 s.
    VariantMap description;
    std::function<bool(const engine::Node&)> done;  // the node after 0.2 s
};

class ActionTypeTest : public ActionsLoaderTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ActionTypeTest, BuildsItsActionFromItsKeys) {
    // The reference keeps the node alive through the RemoveSelf case, where leaving the parent
    // would otherwise drop the scene's hold on it before the check.
    engine::RefPtr<engine::Node> node = addNode();
    engine::Action* action = loader().createAction(GetParam().description);
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    step(0.2f);
    EXPECT_TRUE(GetParam().done(*node));
}

// Several cases omit a key on purpose to pin down what happens then: TintTo without a green value
// ends with green at 255, ScaleTo with only ScaleX leaves Y at 1, and ScaleBy with only ScaleY
// leaves X at 1.
INSTANTIATE_TEST_SUITE_P(
    Types, ActionTypeTest,
    ::testing::Values(
        TypeCase{"FadeTo",
                 {{"Class", "FadeTo"}, {"Duration", 0.1f}, {"Opacity", 100}},
                 [](const engine::Node& n) { return n.getOpacity() == 100; }},
        TypeCase{"FadeOutThenIn",
                 {{"Class", "ExtendedSequence"},
                  {"Actions", VariantList{VariantMap{{"Class", "FadeOut"}, {"Duration", 0.05f}},
                                          VariantMap{{"Class", "FadeIn"}, {"Duration", 0.05f}}}}},
                 [](const engine::Node& n) { return n.getOpacity() == 255; }},
        TypeCase{"TintTo",
                 {{"Class", "TintTo"}, {"Duration", 0.1f}, {"Red", 10}, {"Blue", 20}},
                 [](const engine::Node& n) { return n.getColor() == engine::Color3B(10, 255, 20); }},
        TypeCase{"ScaleToUniform",
                 {{"Class", "ScaleTo"}, {"Duration", 0.1f}, {"Scale", 2}},
                 [](const engine::Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 2; }},
        TypeCase{"ScaleToPerAxis",
                 {{"Class", "ScaleTo"}, {"Duration", 0.1f}, {"ScaleX", 3}},
                 [](const engine::Node& n) { return n.getScaleX() == 3 && n.getScaleY() == 1; }},
        TypeCase{"ScaleBy",
                 {{"Class", "ScaleBy"}, {"Duration", 0.1f}, {"ScaleY", 0.5f}},
                 [](const engine::Node& n) { return n.getScaleX() == 1 && n.getScaleY() == 0.5f; }},
        TypeCase{
            "RemoveSelf", {{"Class", "RemoveSelf"}}, [](const engine::Node& n) { return !n.getParent(); }},
        TypeCase{"ToogleVisibility",
                 {{"Class", "ToogleVisibility"}},
                 [](const engine::Node& n) { return !n.isVisible(); }},
        TypeCase{"AnimateSkeletonOnItsTrack",
                 {{"Class", "AnimateSkeleton"}, {"Animation", "Stand"}, {"Track", 3}, {"Loop", true}},
                 [](const engine::Node& n) {
                     // Reads track 3 and no other, so an action that ignored its "Track" key would
                     // fail here.
                     return findComponent<AnimationComponent>(&n)->getCurrentAnimation(3) == "Stand";
                 }}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

struct BadCase {
    const char* name;
    // A Variant rather than a map, because some of the bad descriptions are a list or a plain
    // number.
    Variant description;
};

class BadDescriptionTest : public ActionsLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDescriptionTest, IsReportedAndGivesNoAction) {
    // The capture has to be in place before the loader is called, or the report would be missed.
    // The count is a lower bound, since one description can hold several bad entries, as
    // ListOfBadEntries does.
    engine::ScopedLogCapture capture;
    EXPECT_EQ(loader().createAction(GetParam().description), nullptr);
    EXPECT_GE(capture.assertionCount(), 1u);
}

// The cases cover a missing or unknown class, missing keys, empty lists and repeats that can't
// work. An endless repeat of an instant action has laps of no length, so it would never let time
// pass. A skeleton animation is a valid description by itself, yet it is refused inside a repeat.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadDescriptionTest,
    ::testing::Values(
        BadCase{"UnknownClass", VariantMap{{"Class", "Teleport"}}},
        BadCase{"NoClass", VariantMap{{"Duration", 1}}},
        BadCase{"DelayWithoutDuration", VariantMap{{"Class", "Delay"}}},
        BadCase{"RepeatWithoutAction", VariantMap{{"Class", "Repeat"}, {"Times", 2}}},
        BadCase{"RepeatOfNothing", VariantMap{{"Class", "Repeat"}, {"Action", VariantList{}}}},
        BadCase{"RepeatOfASkeletonAnimation",
                VariantMap{{"Class", "Repeat"},
                           {"Times", 2},
                           {"Action", VariantMap{{"Class", "AnimateSkeleton"}, {"Animation", "Move"}}}}},
        BadCase{"EndlessRepeatOfAnInstant",
                VariantMap{{"Class", "Repeat"}, {"Action", VariantMap{{"Class", "RemoveSelf"}}}}},
        BadCase{"EmptyExtendedSequence",
                VariantMap{{"Class", "ExtendedSequence"}, {"Actions", VariantList{}}}},
        BadCase{"ListOfBadEntries", VariantList{VariantMap{{"Class", "Nope"}}, 7}},
        BadCase{"NotADescription", Variant(12)}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(ActionsLoaderTest, APrefabRunsItsRendererActionsOnceComponentTypesAreRegistered) {
    // Registration comes before the prefab is created, as the test's name requires.
    GameApplication::registerComponentTypes();
    // Each entry of "Actions" is a description of its own: the first is a single action, the
    // second a bare list, which is a sequence that waits 0.1 s and then removes the node.
    const VariantMap renderer{
        {"Type", "Node"},
        {"Actions", VariantList{VariantMap{{"Class", "FadeTo"}, {"Duration", 0.1f}, {"Opacity", 40}},
                                VariantList{delay(0.1f), VariantMap{{"Class", "RemoveSelf"}}}}}};
    engine::RefPtr<Prefab> prefab = Prefab::create(VariantMap{{"Renderer", renderer}});
    // Held by reference because the node removes itself from the scene and is still inspected
    // afterwards.
    engine::RefPtr<engine::Node> node = prefab->instantiate();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    // At 0.05 s the 0.1 s delay is still running, so the node must have its parent. The next step
    // brings the total to 0.25 s, when both the fade and the removal are over.
    step(0.05f);
    EXPECT_TRUE(node->getParent());
    step(0.2f);
    EXPECT_EQ(node->getOpacity(), 40);
    EXPECT_FALSE(node->getParent());
}

}  // namespace
