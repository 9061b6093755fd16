/*
 * Checks the loading of atlases and skeletons, from short texts in the code up to the demo files
 * in the source tree. The atlas tests check parsed regions and texture coordinates; the skeleton
 * tests feed JSON through SkeletonData and check either the result or what was logged. Broken
 * input must give null and an assertion line, while unsupported features are only mentioned in the
 * log. ScopedLogCapture does the counting, so where it is created decides which messages belong to
 * a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/skeleton/SkeletonTestData.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// The body is a trimmed region, 32 of 40 pixels wide with 4 cut off on the left; the arm is stored
// rotated. The page's sides differ, so mixing up width and height would change the coordinates.
const char* const kAtlas = R"(
page.png
size: 128,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 32, 64
  orig: 40, 64
  offset: 4, 0
  index: -1
arm
  rotate: true
  xy: 64, 0
  size: 16, 32
  orig: 16, 32
  offset: 0, 0
  index: -1
)";

TEST(AtlasTest, ParsesPagesAndRegionsWithTextureCoordinates) {
    Atlas* atlas = Atlas::createFromText(kAtlas, "SpineImages/");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    EXPECT_EQ(atlas->getPages()[0].imagePath, "SpineImages/page.png");
    EXPECT_EQ(atlas->getPages()[0].size, Size(128, 64));
    const AtlasRegion* body = atlas->findRegion("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->originalWidth, 40);
    // The right edge is 32 / 128 = 0.25 and the bottom edge is 64 / 64 = 1.
    EXPECT_FLOAT_EQ(body->u2, 0.25f);
    EXPECT_FLOAT_EQ(body->v2, 1.0f);
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    // Rotated: 16 × 32 stored as 32 × 16 in the page.
    EXPECT_FLOAT_EQ(arm->u2, 96.0f / 128);
    // The rotated arm takes 32 pixels across from x = 64, ending at 96, and 16 pixels down from y
    // = 0.
    EXPECT_FLOAT_EQ(arm->v2, 16.0f / 64);
    EXPECT_EQ(atlas->findRegion("leg"), nullptr);
}

// Position plus size is 4,000,000,000, more than a signed 32-bit integer can hold. Divided by the
// page size of 2,000,000,000 it must give exactly 2.
TEST(AtlasTest, HugeRegionNumbersDoNotOverflow) {
    Atlas* atlas = Atlas::createFromText(
        "page.png\nsize: 2000000000, 2000000000\nhuge\n  xy: 2000000000, 2000000000\n"
        "  size: 2000000000, 2000000000\n");
    ASSERT_NE(atlas, nullptr);
    const AtlasRegion* huge = atlas->findRegion("huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_FLOAT_EQ(huge->u2, 2);
    EXPECT_FLOAT_EQ(huge->v2, 2);
}

TEST(AtlasTest, TrimmedRegionKeepsItsPlaceInsideTheAttachment) {
    Atlas* atlas = Atlas::createFromText(kAtlas);
    const char* json =
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "body"}],
        "skins": {"default": {"s": {"body": {"width": 40, "height": 64}}}}})";
    SkeletonData* data = SkeletonData::createFromJson(json, atlas);
    ASSERT_NE(data, nullptr);
    const auto* region =
        static_cast<const RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "body"));
    // 4 px of empty margin on the left were trimmed: the quad starts at -20 + 4.
    EXPECT_FLOAT_EQ(region->offsets[0].x, -16);
    // The quad is 32 wide, so it ends at -16 + 32 = 16, leaving the other 4 trimmed pixels free on
    // the right.
    EXPECT_FLOAT_EQ(region->offsets[1].x, 16);
}

// One faulty skeleton text; the name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct BadSkeletonCase {
    const char* name;
    const char* json;
};

class BadSkeletonTest : public ::testing::TestWithParam<BadSkeletonCase> {};

TEST_P(BadSkeletonTest, GivesTheAssertionLineAndNoData) {
    Atlas* atlas = Atlas::createFromText(kAtlas);
    // Created after the atlas, so only messages from the skeleton load count. Exactly one line is
    // expected, so a fault must not set off further reports.
    ScopedLogCapture log;
    EXPECT_EQ(SkeletonData::createFromJson(GetParam().json, atlas), nullptr);
    EXPECT_EQ(log.assertionCount(), 1u);
}

// Apart from the first two, these texts are valid JSON objects whose content is wrong: a name that
// refers to nothing, or an object where a list belongs. The atlas holds only "body" and "arm", so
// "leg" has no region.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonTest,
    ::testing::Values(
        BadSkeletonCase{"BrokenJson", R"({"bones": [{"name": "root"})"},
        BadSkeletonCase{"NotAnObject", "[1, 2]"},
        BadSkeletonCase{"SlotNamesUnknownBone",
                        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hip"}]})"},
        BadSkeletonCase{"ParentUnknown",
                        R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}]})"},
        BadSkeletonCase{
            "AnimationNamesUnknownBone",
            R"({"bones": [{"name": "root"}], "animations": {"Move": {"bones": {"leg": {"rotate": []}}}}})"},
        BadSkeletonCase{"AtlasRegionMissing",
                        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": {"default": {"s": {"leg": {"width": 4, "height": 4}}}}})"},
        BadSkeletonCase{
            "UnknownEvent",
            R"({"bones": [{"name": "root"}], "animations": {"Move": {"events": [{"time": 0, "name": "Boom"}]}}})"},
        BadSkeletonCase{"WrongValueType", R"({"bones": {"name": "root"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four unsupported features sit at different levels of the document. Each must be named in the log
// without an assertion, and the rest must still load.
TEST(SkeletonLoadTest, UnsupportedFeaturesAreReportedAndIgnored) {
    const char* json = R"({"bones": [{"name": "root"}], "ik": [], "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {"m": {"type": "mesh"}}}},
        "animations": {"Move": {"deform": {}, "bones": {"root": {"shear": []}}}}})";
    ScopedLogCapture log;
    // No atlas is needed, because the only attachment is a mesh and is skipped before a region
    // would be looked up.
    SkeletonData* data = SkeletonData::createFromJson(json, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(log.assertionCount(), 0u);
    EXPECT_TRUE(log.contains("\"ik\""));
    EXPECT_TRUE(log.contains("\"mesh\""));
    EXPECT_TRUE(log.contains("\"deform\""));
    EXPECT_TRUE(log.contains("\"shear\""));
    EXPECT_NE(data->findAnimation("Move"), nullptr);
}

TEST(SkeletonLoadTest, MissingFilesGiveTheAssertionLine) {
    ScopedLogCapture log;
    EXPECT_EQ(Atlas::create("SpineImages/NoSuchThing.atlas"), nullptr);
    EXPECT_EQ(SkeletonData::create("SpineData/NoSuchThing.json", nullptr), nullptr);
    EXPECT_EQ(SkeletonAnimation::create("SpineData/NoSuchThing.json", "SpineImages/NoSuchThing.atlas"),
              nullptr);
    // Three failed calls give three lines, although the last call names two missing files.
    EXPECT_EQ(log.assertionCount(), 3u);
}

// The shipped demo skeletons load with their atlases and have what the game plays.
class DemoSkeletonTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        // FileUtils is shared by the whole process, so its search paths are saved here and put
        // back in TearDown, or later tests would look in the wrong folder.
        savedPaths_ = files.getSearchPaths();
        files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    }
    void TearDown() override { FileUtils::getInstance().setSearchPaths(savedPaths_); }
    std::vector<std::string> savedPaths_;
};

TEST_P(DemoSkeletonTest, LoadsWithTexturesAnimationsAndFiringEvents) {
    const std::string name = GetParam();
    // Covers both loads below, so the shipped files must load without a single assertion line.
    ScopedLogCapture log;
    Atlas* atlas = Atlas::create("SpineImages/" + name + ".atlas");
    ASSERT_NE(atlas, nullptr);
    ASSERT_FALSE(atlas->getPages().empty());
    EXPECT_NE(atlas->getTexture(0), nullptr);
    SkeletonData* data = SkeletonData::create("SpineData/" + name + ".json", atlas, 0.35f);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(log.assertionCount(), 0u);
    for (const char* animation : {"Move", "Stand", "Attack", "Death", "Cast"})
        EXPECT_NE(data->findAnimation(animation), nullptr) << animation;
    // Having the animation is not enough: Attack and Cast must also contain at least one keyed
    // event.
    EXPECT_FALSE(data->findAnimation("Attack")->events().events().empty());
    EXPECT_FALSE(data->findAnimation("Cast")->events().events().empty());
    SkeletonAnimation* node = SkeletonAnimation::create(data);
    for (const char* bone : {"Head", "LeftShoulder", "RightShoulder", "bullet", "spawn"})
        EXPECT_NE(node->findBone(bone), nullptr) << bone;
    // Setting an attachment by slot and name returns whether it worked, so this needs both the
    // "weapon" slot and the "weapon/Sword" attachment in the data.
    EXPECT_TRUE(node->setAttachment("weapon", "weapon/Sword"));
    // A loose lower limit that shows the skeleton has visible parts at the 0.35 scale, without
    // tying the test to the artwork's exact size.
    EXPECT_GT(node->getBoundingBox().size.height, 10);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DemoSkeletonTest, ::testing::Values("CriticalDamage", "Zombie"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
