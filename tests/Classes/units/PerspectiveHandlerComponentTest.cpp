/*
 * Checks how PerspectiveHandlerComponent derives a unit's scale, draw order and collision lines
 * from its height on the battlefield. The fixture registers a field of six 100 px lines before
 * units are added, so line numbers follow directly from y. Units get their first values on
 * entering the scene; later changes are made with place and need a stepped frame to take effect.
 * The line tests compare the body's whole mask, so an extra line fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Classes/units/MovementTestSupport.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "units/PerspectiveHandlerComponent.h"

using namespace ww;

namespace {

constexpr float WINDOW_HEIGHT = 768;

class PerspectiveTest : public unitstest::PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        field = unitstest::LinesStandIn::create();
        scene->addChild(field);
        TagManager::getInstance().registerObject(GameTags::BATTLE_FIELD, field);
    }
    // A unit at that height with a perspective handler set up from the dictionary.
    engine::Node* addPerspectiveUnit(float y, const engine::VariantMap& setup = {}, bool everyFrame = true,
                                     float baseScale = 1) {
        engine::Node* unit = engine::Node::create();
        unit->setScale(baseScale);
        unit->setPosition(100, y);
        unit->addComponent(PhysicsComponent::create("Box", b2_dynamicBody, true));
        PerspectiveHandlerComponent* perspective = PerspectiveHandlerComponent::create(everyFrame);
        unit->addComponent(perspective);
        // Base scale, position and setup are all in place before addChild, because entering the
        // scene already computes scale and lines from them. The tests read those results without
        // stepping.
        perspective->setupWithDictionary(setup);
        scene->addChild(unit);
        return unit;
    }
    // The body owns the node's position: both move.
    static void place(engine::Node* unit, float y) {
        unit->setPositionY(y);
        findComponent<PhysicsComponent>(unit)->updatePhysicsFromNode();
    }
    static std::uint32_t linesOf(engine::Node* unit) {
        return findComponent<PhysicsComponent>(unit)->getLinesMask();
    }

    unitstest::LinesStandIn* field = nullptr;
};

TEST_F(PerspectiveTest, ScaleShrinksWithHeightAndNearerUnitsDrawInFront) {
    struct {
        float y;
        float scale;  // times the base scale
    } const cases[] = {{0, 1.03f}, {WINDOW_HEIGHT, 0.90f}, {WINDOW_HEIGHT / 2, 0.965f}};
    for (const auto& c : cases) {
        // The base scale of 2 is multiplied, not replaced: at the top of the window the result is
        // 2 * 0.90 = 1.8.
        engine::Node* unit = addPerspectiveUnit(c.y, {}, true, 2);
        EXPECT_NEAR(unit->getScale(), 2 * c.scale, 1e-5f) << "y " << c.y;
    }
    engine::Node* front = addPerspectiveUnit(250);
    engine::Node* back = addPerspectiveUnit(300);
    EXPECT_GT(front->getLocalZOrder(), back->getLocalZOrder());
    place(back, 200);  // walks down, in front of the other
    step(unitstest::SceneTest::FRAME);
    EXPECT_GT(back->getLocalZOrder(), front->getLocalZOrder());
    // At y = 200 this is about 0.996, so the frame that reordered the units also refreshed the
    // scale.
    EXPECT_NEAR(back->getScale(), 1.03f - 0.13f * 200 / WINDOW_HEIGHT, 1e-5f);
}

TEST_F(PerspectiveTest, TheNotUpdatedVariantScalesOnlyOnEntering) {
    engine::Node* unit = addPerspectiveUnit(0, {}, false);
    // Moved to where an updating unit would shrink to 0.90; this one has to keep the 1.03 from
    // entering at y = 0.
    place(unit, WINDOW_HEIGHT);
    step(0.1f);
    EXPECT_NEAR(unit->getScale(), 1.03f, 1e-5f);
}

TEST_F(PerspectiveTest, ReenteringKeepsTheFirstBaseScale) {
    engine::Node* unit = addPerspectiveUnit(WINDOW_HEIGHT, {}, true, 2);
    // Keeps the unit alive between leaving its parent and being added again.
    engine::RefPtr<engine::Node> keep(unit);
    unit->removeFromParentAndCleanup(false);
    scene->addChild(unit);
    // Taking the already scaled 1.8 as a new base would give 1.8 * 0.90 = 1.62 and shrink the unit
    // with every re-entry.
    EXPECT_NEAR(unit->getScale(), 2 * 0.90f, 1e-5f);
}

struct LinesCase {
    const char* name;
    int sizeLines;
    float y;
    std::uint32_t mask;
};

class LinesMaskTest : public PerspectiveTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LinesMaskTest, BodyCoversItsLines) {
    engine::Node* unit = addPerspectiveUnit(GetParam().y, {{"SizeLines", GetParam().sizeLines}});
    EXPECT_EQ(linesOf(unit), GetParam().mask);
}

// Combines the bits with OR, so the order of the lines and repeats do not matter, and an empty
// list gives 0.
constexpr std::uint32_t lines(std::initializer_list<int> list) {
    std::uint32_t mask = 0;
    for (int line : list) mask |= CollisionFilter::lineBit(line);
    return mask;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LinesMaskTest,
                         ::testing::Values(LinesCase{"OneLine", 1, 250, lines({2})},
                                           LinesCase{"TwoLines", 2, 250, lines({2, 3})},
                                           LinesCase{"ThreeOnLineZero", 3, 50, lines({0, 1})},
                                           LinesCase{"ThreeInTheMiddle", 3, 350, lines({2, 3, 4})},
                                           LinesCase{"AllLines", -1, 350, lines({0, 1, 2, 3, 4, 5})},
                                           LinesCase{"BelowTheGround", 1, -20, 0u},
                                           LinesCase{"LinesLeftAlone", -2, 250, 0u}),
                         [](const ::testing::TestParamInfo<LinesCase>& info) { return info.param.name; });

TEST_F(PerspectiveTest, LinesFollowTheUnitUnlessAllAreCovered) {
    engine::Node* walker = addPerspectiveUnit(150, {{"SizeLines", 2}});
    engine::Node* big = addPerspectiveUnit(150, {{"SizeLines", -1}});
    for (engine::Node* unit : {walker, big}) place(unit, 450);
    step(unitstest::SceneTest::FRAME);
    EXPECT_EQ(linesOf(walker), lines({4, 5}));
    EXPECT_EQ(findComponent<PerspectiveHandlerComponent>(walker)->getCurrentLine(), 4);
    // A mask that differs from the full one is set by hand, so any rewrite during the next frame
    // would be noticed.
    findComponent<PhysicsComponent>(big)->setLinesMask(lines({1}));  // frozen: never rewritten
    place(big, 50);
    step(unitstest::SceneTest::FRAME);
    EXPECT_EQ(linesOf(big), lines({1}));
}

TEST_F(PerspectiveTest, AnUnknownSizeIsReportedAndLeavesTheLinesAlone) {
    engine::ScopedLogCapture capture;
    engine::Node* unit = addPerspectiveUnit(250, {{"SizeLines", 4}});
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(linesOf(unit), 0u);
    // The rejected size also switches the line updates off, so later frames do not touch the mask
    // either.
    EXPECT_FALSE(findComponent<PerspectiveHandlerComponent>(unit)->isUpdateCollisionData());
}

}  // namespace
