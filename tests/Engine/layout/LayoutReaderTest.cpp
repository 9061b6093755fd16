/*
 * Runs LayoutReader on fixture files, on inline plist text and on a file rewritten between reads,
 * then inspects the node trees that come back. Member names and custom properties are offered
 * first to the nodes that implement the assigner interfaces and then to the owner; the probe
 * classes record what they were offered, so most checks read those records instead of the tree.
 * The later tests cover sizes relative to a parent, file naming, repeated reads, class
 * registration and the properties of built-in node kinds. Each test starts from the clean engine
 * state that the shared fixture sets up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/platform/TempDir.h"
#include "LayoutTestSupport.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "media/ClippingNode.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "media/ScrollView.h"

namespace layouttest {
namespace {

using engine::Size;
using engine::Vec2;

// Reads the "Nested" fixture once per test, with `owner` as the last place a name can go. Both
// pointers are plain observers of a tree that this fixture doesn't own.
class LayoutMembersTest : public LayoutTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it registers the Screen and Panel classes and sets
        // the search paths that the read below depends on.
        LayoutTest::SetUp();
        root = dynamic_cast<Screen*>(reader.read("Nested", &owner));
        ASSERT_NE(root, nullptr);
        // The panel is fetched from the members the root recorded, not from its children, so this
        // also needs the root to have accepted the name "Panel". A fatal failure here keeps the
        // test body from running with a null pointer.
        panel = dynamic_cast<Panel*>(root->member("Panel"));
        ASSERT_NE(panel, nullptr);
    }
    Screen* root = nullptr;
    Panel* panel = nullptr;
};

TEST_F(LayoutMembersTest, EachNameReachesTheNearestAssignerThatTakesIt) {
    // "Icon" stays with the panel around it; "Title" is refused by the panel and taken by the root;
    // "Hero/Witcher" is refused by both and ends with the owner.
    ASSERT_NE(panel->member("Icon"), nullptr);
    EXPECT_EQ(panel->member("Icon")->getTag(), 7);
    EXPECT_EQ(panel->member("Title"), nullptr);
    ASSERT_NE(root->member("Title"), nullptr);
    // Being a member of the root doesn't make a node its child: the title still hangs below the
    // panel that refused its name.
    EXPECT_EQ(root->member("Title")->getParent(), panel);
    ASSERT_EQ(owner.members.size(), 2u);  // the owner also hears the name nobody took
    EXPECT_EQ(owner.members[0].first, "Hero/Witcher");
    // The owner answers false for "Unwanted" but records a name before it decides, so refused
    // names show up in its list too.
    EXPECT_EQ(owner.members[1].first, "Unwanted");
}

TEST_F(LayoutMembersTest, ARepeatedNameIsAssignedEveryTimeInDocumentOrder) {
    std::vector<float> xs;
    // This walks the raw list because member() stops at the first match and would only ever give
    // the node at x = 10.
    for (const auto& [name, node] : root->members)
        if (name == "SpellButton") xs.push_back(node->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{10, 20, 30}));
}

TEST_F(LayoutMembersTest, NodesLoadAfterTheirSubtreeAndTheOwnerHearsLast) {
    EXPECT_EQ(panel->loadedWithMembers, 1u);  // its "Icon" was already there
    std::vector<std::string> loads;
    // rfind with position 0 can only match at the start, which makes this a prefix test that
    // leaves out the "member:" and "call:" entries.
    for (const auto& e : events())
        if (e.rfind("loaded:", 0) == 0) loads.push_back(e);
    EXPECT_EQ(loads, (std::vector<std::string>{"loaded:Panel", "loaded:Screen", "loaded:Owner"}));
    EXPECT_EQ(owner.loadedRoot, root);
    // The panel is assigned to the root only once it has loaded.
    auto at = [](const std::string& e) {
        return std::find(events().begin(), events().end(), e) - events().begin();
    };
    // An entry that isn't in the log gets the log's size as its position, so a panel load that was
    // never recorded fails this comparison as well.
    EXPECT_LT(at("loaded:Panel"), at("member:Screen<-Panel"));
}

TEST_F(LayoutMembersTest, CustomPropertiesKeepTheirTypes) {
    EXPECT_EQ(panel->properties["Count"], engine::Variant(3));
    EXPECT_FLOAT_EQ(panel->properties["Speed"].asFloat(), 1.5f);
    EXPECT_EQ(panel->properties["Caption"], engine::Variant("Hello"));
    EXPECT_EQ(panel->properties["Shown"], engine::Variant(true));
    // The panel refuses this name, so it travels on to the owner. count() is used because
    // operator[] would insert the missing key.
    EXPECT_EQ(panel->properties.count("ForOwner"), 0u);
    EXPECT_EQ(owner.properties["ForOwner"], engine::Variant("owner-only"));
}

TEST_F(LayoutTest, AnUnknownCustomPropertyIsReportedOncePerFile) {
    engine::ScopedLogCapture capture;
    std::vector<engine::LayoutIssue> issues;
    // The sink captures `issues` by reference, so the vector must stay alive for as long as the
    // reader may report to it.
    reader.setIssueSink([&](const engine::LayoutIssue& issue) { issues.push_back(issue); });
    ASSERT_NE(reader.read("Nested", &owner), nullptr);
    int unknownProperties = 0;
    for (const auto& issue : issues)
        unknownProperties += issue.kind == engine::LayoutIssue::Kind::UnknownProperty;
    EXPECT_EQ(unknownProperties, 1);          // "Nobody" appears on two nodes
    EXPECT_EQ(capture.assertionCount(), 0u);  // refusals are not data errors
}

TEST_F(LayoutTest, RelativeSizesFollowTheParentSizeGivenAtReadTime) {
    struct Case {
        Size parent;
        Size rootSize;
        Vec2 childPosition;
        float childWidth;
    };
    // Both rows describe the same proportions under different parents: the root takes the full
    // width and half the height, the child sits at half the root's width and at its full height,
    // and the child is a quarter as wide as the root. For 80 x 60 that gives a root of 80 x 30 and
    // a child at (40, 30) that is 20 wide. The child's height stays 20 in both, so it doesn't
    // scale.
    for (const Case& c :
         {Case{{400, 200}, {400, 100}, {200, 100}, 100}, Case{{80, 60}, {80, 30}, {40, 30}, 20}}) {
        Node* root = reader.read("Relative", {}, c.parent);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getContentSize(), c.rootSize);
        EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0));
        ASSERT_EQ(root->getChildrenCount(), 1u);
        Node* child = root->getChildren()[0];
        EXPECT_EQ(child->getPosition(), c.childPosition);
        EXPECT_EQ(child->getContentSize(), Size(c.childWidth, 20));
    }
}

TEST_F(LayoutTest, FileNamesGetTheLayoutExtensionOnlyWhenTheyHaveNone) {
    EXPECT_EQ(engine::LayoutReader::fileNameFor("Map/ChapterLock"), "Map/ChapterLock.layout");
    EXPECT_EQ(engine::LayoutReader::fileNameFor("Skills Tree/Witcher"), "Skills Tree/Witcher.layout");
    EXPECT_EQ(engine::LayoutReader::fileNameFor("Dialogs/Pause.layout"), "Dialogs/Pause.layout");
    // Only a dot in the last path component counts as an extension; the one in "Some.Folder" comes
    // before the slash, so the suffix is still added.
    EXPECT_EQ(engine::LayoutReader::fileNameFor("Some.Folder/Name"), "Some.Folder/Name.layout");
}

TEST_F(LayoutTest, AFileReadAgainAfterItChangedGivesItsNewContent) {
    // Builds the smallest document the test needs: a root whose only property is its tag, so the
    // tag tells which version of the file was read.
    auto layoutWithTag = [](int tag) {
        return "<plist version=\"1.0\"><dict><key>Root</key><dict><key>Tag</key><integer>" +
               std::to_string(tag) + "</integer></dict></dict></plist>";
    };
    engine::testing::TempDir dir;
    engine::FileUtils::getInstance().addSearchPath(dir.path());
    dir.write("Changing.layout", layoutWithTag(1));
    // The references keep all three trees alive together. Without them a freed root's address
    // could be reused, and comparing pointers at the end would mean nothing.
    engine::RefPtr<Node> first = reader.read("Changing");
    dir.write("Changing.layout", layoutWithTag(2));
    // The file name is the same as before, so content remembered from the first read would show up
    // here as tag 1.
    engine::RefPtr<Node> second = reader.read("Changing");
    engine::RefPtr<Node> third = reader.read("Changing");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(second->getTag(), 2);
    EXPECT_EQ(third->getTag(), 2);
    EXPECT_NE(second.get(), third.get());  // each read builds its own tree
}

// A node kind that scales its scale (as a bitmap label does) and one that intercepts a tag at add.
class DoublingScaleNode : public Node {
public:
    static DoublingScaleNode* create() { return engine::makeAutoreleased<DoublingScaleNode>(); }
    void setScale(float s) override { Node::setScale(2 * s); }
    void setScaleX(float s) override { Node::setScaleX(2 * s); }
    void setScaleY(float s) override { Node::setScaleY(2 * s); }
};

class StencilTakingNode : public Node {
public:
    static StencilTakingNode* create() { return engine::makeAutoreleased<StencilTakingNode>(); }
    // Notes for each child whether it already carried the tag passed along with it; -999 marks a
    // mismatch. A child tagged 100 is held as the stencil and never reaches Node::addChild, so it
    // gets no parent and isn't counted among the children.
    void addChild(Node* child, int z, int tag) override {
        tagsAtAdd.push_back(child->getTag() == tag ? tag : -999);
        if (tag == 100) {
            stencil = child;
            return;
        }
        Node::addChild(child, z, tag);
    }
    std::vector<int> tagsAtAdd;
    // A counted reference, because the intercepted child has no parent to keep it alive.
    engine::RefPtr<Node> stencil;
};

TEST_F(LayoutTest, PropertiesGoThroughVirtualSettersAndChildrenArriveTagged) {
    // The registered names are the ones the Class keys below use, so both registrations must come
    // before the read. They go into the fixture's own library and end with this test.
    library.registerClass<DoublingScaleNode>("Doubling");
    library.registerClass<StencilTakingNode>("Clipper");
    const char* xml = R"(<plist version="1.0"><dict><key>Root</key><dict>
        <key>Class</key><string>Clipper</string>
        <key>Children</key><array>
          <dict><key>Class</key><string>Doubling</string><key>Scale</key><real>1.5</real></dict>
          <dict><key>Class</key><string>Doubling</string><key>Scale</key><string>{1, 3}</string><key>Z</key><integer>4</integer></dict>
          <dict><key>Tag</key><integer>100</integer></dict>
        </array></dict></dict></plist>)";
    auto* root = dynamic_cast<StencilTakingNode*>(reader.readFromString(xml, "inline"));
    ASSERT_NE(root, nullptr);
    // The first two children have no Tag key and arrive with -1, the third with its 100. No -999
    // means that each tag was set on the child before it was added.
    EXPECT_EQ(root->tagsAtAdd, (std::vector<int>{-1, -1, 100}));
    ASSERT_EQ(root->getChildrenCount(), 2u);
    // 1.5 doubled once is 3. Setting the scale around the override would leave 1.5, and going
    // through two doubling setters would give 6.
    EXPECT_FLOAT_EQ(root->getChildren()[0]->getScaleX(), 3);
    EXPECT_FLOAT_EQ(root->getChildren()[1]->getScaleX(), 2);
    // The pair {1, 3} is applied per axis, each through its own doubling setter, which gives 2 and
    // 6.
    EXPECT_FLOAT_EQ(root->getChildren()[1]->getScaleY(), 6);
    EXPECT_EQ(root->getChildren()[1]->getLocalZOrder(), 4);
    ASSERT_NE(root->stencil, nullptr);
    EXPECT_EQ(root->stencil->getParent(), nullptr);
}

TEST_F(LayoutTest, EngineKindsGetTheirOwnProperties) {
    // These nodes use Kind instead of Class and need no registration in the library. Colour is
    // written once as hex text and once as a list, so both forms are covered.
    const char* xml = R"(<plist version="1.0"><dict><key>Root</key><dict>
        <key>Children</key><array>
          <dict><key>Kind</key><string>Label</string><key>Font</key><string>Fonts/MinionBM.fnt</string>
                <key>Text</key><string>Hi</string><key>Color</key><string>#ff8000</string><key>Anchor</key><string>{0, 1}</string></dict>
          <dict><key>Kind</key><string>LayerColor</string><key>ContentSize</key><string>{10, 20}</string>
                <key>Color</key><array><integer>1</integer><integer>2</integer><integer>3</integer></array><key>Opacity</key><integer>128</integer></dict>
          <dict><key>Kind</key><string>ScrollView</string><key>ContentSize</key><string>{100, 50}</string>
                <key>ContainerSize</key><string>{300%, 200}</string><key>Direction</key><string>Horizontal</string>
                <key>Children</key><array><dict><key>Position</key><string>{50%, 50%}</string></dict></array></dict>
          <dict><key>Kind</key><string>ClippingNode</string><key>AlphaThreshold</key><real>0.5</real><key>Inverted</key><true/>
                <key>Stencil</key><dict><key>Kind</key><string>LayerColor</string></dict></dict>
        </array></dict></dict></plist>)";
    engine::ScopedLogCapture capture;
    Node* root = reader.readFromString(xml, "inline");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(capture.assertionCount(), 0u);
    ASSERT_EQ(root->getChildrenCount(), 4u);
    auto* label = dynamic_cast<engine::Label*>(root->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hi");
    EXPECT_EQ(label->getColor(), (engine::Color3B{255, 128, 0}));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 1));
    auto* layer = dynamic_cast<engine::LayerColor*>(root->getChildren()[1]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), (engine::Color3B{1, 2, 3}));
    EXPECT_EQ(layer->getOpacity(), 128);
    auto* view = dynamic_cast<engine::ScrollView*>(root->getChildren()[2]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(100, 50));
    // 300% is taken of the view's own width of 100, while the plain 200 is used as it stands.
    EXPECT_EQ(view->getContainerSize(), Size(300, 200));
    ASSERT_EQ(view->getContainer()->getChildrenCount(), 1u);
    // Children of a scroll view go into its container, and their percentages refer to the
    // container's size: half of 300 x 200 is (150, 100).
    EXPECT_EQ(view->getContainer()->getChildren()[0]->getPosition(), Vec2(150, 100));
    auto* clipping = dynamic_cast<engine::ClippingNode*>(root->getChildren()[3]);
    ASSERT_NE(clipping, nullptr);
    EXPECT_TRUE(clipping->isInverted());
    EXPECT_FLOAT_EQ(clipping->getAlphaThreshold(), 0.5f);
    // The stencil is described by a nested node dictionary of its own and is built like any other
    // node, here as a LayerColor.
    EXPECT_NE(dynamic_cast<engine::LayerColor*>(clipping->getStencil()), nullptr);
}

}  // namespace
}  // namespace layouttest
