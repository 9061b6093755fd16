/*
 * Checks that a ClippingMaskNode takes the child added with the stencil tag as its mask and keeps
 * the others as ordinary children. The first test adds the children by hand; the second reads a
 * real layout, which shows that tag and z order survive the reader.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "app/ClippingMaskNode.h"
#include "app/GameRegistry.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "screens/CurrencyScene.h"

using namespace ww;

namespace {

class ClippingMaskNodeTest : public widgettest::WidgetSceneTest {};

TEST_F(ClippingMaskNodeTest, TagHundredBecomesTheVisibleStencil) {
    ClippingMaskNode* clip = ClippingMaskNode::create();
    engine::Node* stencil = engine::Node::create();
    stencil->setVisible(false);
    engine::Node* child = engine::Node::create();
    // The tagged node is diverted: it becomes the stencil, is made visible although it was hidden,
    // and gets no parent. Only the node with tag 7 enters the child list.
    clip->addChild(stencil, 0, ClippingMaskNode::STENCIL_TAG);
    clip->addChild(child, 0, 7);
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_TRUE(stencil->isVisible());
    EXPECT_EQ(stencil->getParent(), nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.99f);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    EXPECT_EQ(clip->getChildren()[0], child);
}

// The layout's "Tag" reaches the node through addChild(child, z, tag).
TEST_F(ClippingMaskNodeTest, LayoutTagAndZOrderArrive) {
    // Registration precedes the read, because the reader creates nodes from registered classes.
    GameRegistry::registerLayoutClasses();
    engine::NodeClassLibrary::getShared().registerClass<CurrencyScene>(CurrencyScene::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    engine::Node* root = reader.read("Currency/CurrencyScene");
    ASSERT_NE(root, nullptr);
    ClippingMaskNode* clip = nullptr;
    for (engine::Node* child : root->getChildren())
        if (auto* found = dynamic_cast<ClippingMaskNode*>(child)) clip = found;
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_TRUE(clip->getStencil()->isVisible());
    EXPECT_EQ(clip->getLocalZOrder(), 1);
    // The stencil is not part of this count.
    EXPECT_EQ(clip->getChildrenCount(), 3u);  // the three offers
}

}  // namespace
