/*
 * Checks that MoveToGroundAction reparents a node without moving it on screen. The fixture builds
 * two sibling parents with different offsets, one scaled by 2, and hangs the mark under the first.
 * One test registers the second parent in TagManager before the action runs; the other names a
 * node nobody registered.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "units/MoveToGroundAction.h"

using namespace ww;

namespace {

class MoveToGroundActionTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        objects = engine::Node::create();
        objects->setPosition(30, 40);
        scene->addChild(objects);
        ground = engine::Node::create();
        ground->setPosition(-100, 25);
        ground->setScale(2);
        scene->addChild(ground);
        mark = engine::Node::create();
        mark->setPosition(200, 100);
        objects->addChild(mark);
    }
    engine::Node* objects = nullptr;
    engine::Node* ground = nullptr;
    engine::Node* mark = nullptr;
};

TEST_F(MoveToGroundActionTest, MovesUnderTheTaggedNodeKeepingTheScreenPosition) {
    TagManager::getInstance().registerObject(MoveToGroundAction::DEFAULT_NODE_NAME, ground);
    // Taken before the action runs. Relative to the scene the mark is at (230, 140), so under
    // ground it needs the local position ((230 + 100) / 2, (140 - 25) / 2) = (165, 57.5).
    const engine::Vec2 onScreen = objects->convertToWorldSpace(mark->getPosition());
    mark->runAction(MoveToGroundAction::create());
    step(FRAME);
    EXPECT_EQ(mark->getParent(), ground);
    const engine::Vec2 now = ground->convertToWorldSpace(mark->getPosition());
    EXPECT_NEAR(now.x, onScreen.x, 1e-3f);
    EXPECT_NEAR(now.y, onScreen.y, 1e-3f);
}

TEST_F(MoveToGroundActionTest, WithoutTheNodeItIsReportedAndStays) {
    engine::ScopedLogCapture capture;
    mark->runAction(MoveToGroundAction::create("Nowhere"));
    step(FRAME);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(mark->getParent(), objects);
}

}  // namespace
