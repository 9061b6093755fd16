/*
 * Checks the action that reveals a label's text letter by letter. The action takes its length from
 * the number of glyphs in its text, and its progress from 0 to 1 decides how many of the label's
 * letters are visible. The tests drive it by hand with startWithTarget and update, so no scene or
 * frame loop is needed. They also cover cloning, a target that is no label, and the default label
 * made by NodeExtension.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/NodeExtension.h"
#include "app/TypingAction.h"
#include "base/Log.h"
#include "media/Label.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

using namespace ww;
using engine::RefPtr;

namespace {

// Labels in the game's own bitmap font.
class TypingActionTest : public testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths = files().getSearchPaths();
        files().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    }
    void TearDown() override { files().setSearchPaths(savedSearchPaths); }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

    // Each letter is a child node whose tag is its position in the text. A position without a
    // child stays false, and a tag outside the text throws instead of writing out of bounds.
    static std::vector<bool> letterVisibility(const engine::Label* label) {
        std::vector<bool> visible(static_cast<std::size_t>(label->getStringLength()));
        for (const engine::Node* letter : label->getChildren())
            visible.at(static_cast<std::size_t>(letter->getTag())) = letter->isVisible();
        return visible;
    }

    std::vector<std::string> savedSearchPaths;
};

struct TextCase {
    const char* name;
    const char* text;
    int glyphs;
};

// Joins the fixture, with its font paths, to the parameter interface, so the plain tests can use
// the same fixture without parameters.
class TypingTextTest : public TypingActionTest, public testing::WithParamInterface<TextCase> {};

}  // namespace

// Four glyphs either way; the Cyrillic text has eight bytes.
TEST_P(TypingTextTest, RevealsGlyphByGlyph) {
    RefPtr<engine::Label> label = engine::Label::create("Fonts/MinionBM.fnt", GetParam().text);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getStringLength(), GetParam().glyphs);

    RefPtr<TypingAction> typing = TypingAction::create(GetParam().text, 0.1f);
    // Glyphs are counted, not bytes: 4 × 0.1 = 0.4 seconds for both texts, where the bytes of the
    // Cyrillic one would give 0.8.
    EXPECT_FLOAT_EQ(typing->getDuration(), 0.1f * static_cast<float>(GetParam().glyphs));

    typing->startWithTarget(label);
    EXPECT_FALSE(label->isVisible());
    // 0.04 × 4 = 0.16, less than one letter, so the whole label remains hidden.
    typing->update(0.04f);
    EXPECT_FALSE(label->isVisible());
    // 0.5 × 4 = 2: the label appears with its first two letters.
    typing->update(0.5f);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(letterVisibility(label), (std::vector<bool>{true, true, false, false}));
    typing->update(1);
    EXPECT_EQ(letterVisibility(label), (std::vector<bool>{true, true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(TypingAction, TypingTextTest,
                         testing::Values(TextCase{"Ascii", "Wall", 4}, TextCase{"Cyrillic", "Стен", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingActionTest, PerLetterTimeAndCloneKeepTheGlyphCount) {
    RefPtr<TypingAction> typing = TypingAction::create("Жук!", 0.1f);
    typing->setPerLetterTime(0.5f);
    // Four glyphs at 0.5 seconds make 2; counting the seven bytes would make 3.5. The copy must
    // take over the new time per letter, not the one given at creation.
    EXPECT_FLOAT_EQ(typing->getDuration(), 2);
    RefPtr<TypingAction> copy = typing->clone();
    EXPECT_EQ(copy->getText(), "Жук!");
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);

    engine::ScopedLogCapture log;
    // The action has no reverse: the call returns null and reports it.
    EXPECT_EQ(typing->reverse(), nullptr);
    EXPECT_EQ(log.assertionCount(), 1u);
}

TEST_F(TypingActionTest, TargetThatIsNoLabelIsReported) {
    RefPtr<engine::Node> node = engine::Node::create();
    RefPtr<TypingAction> typing = TypingAction::create("abc", 0.1f);
    engine::ScopedLogCapture log;
    typing->startWithTarget(node);
    // Updating after the failed start must neither touch the node nor add a second report.
    typing->update(1);
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(TypingActionTest, DefaultLabelIsScaledForTheContentScale) {
    engine::Director::getInstance().setContentScaleFactor(2);
    engine::Label* label = NodeExtension::createDefaultLabel("Wall", 300.7f);
    // Set back before the first check, so a failed assertion can't leave the factor at 2 for other
    // tests.
    engine::Director::getInstance().setContentScaleFactor(1);
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->getScale(), 1);
    // The fraction of 300.7 is dropped.
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 300);
    EXPECT_EQ(label->getFntFile().find("MinionBM.fnt") != std::string::npos, true);
}
