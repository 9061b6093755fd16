/*
 * Checks how a label turns text into glyph sprites: line breaks, alignment, indexes, UTF-8
 * decoding and the reuse of sprites when the text changes. Most tests use a made-up font with
 * round numbers, so expected positions can be worked out by hand from a 10 px advance and 20 px
 * lines. The fixture's `label` builds the node, and `lineOfEachGlyph` reads the layout back from
 * the sprites. The file tests at the end load a shipped font through the search path instead and
 * clear the shared caches afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/Texture2D.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "support/TestNames.h"

namespace engine {
namespace {

// A font where every glyph advances 10 px and shows an 8 x 12 rect 1 px right of the pen and
// 2 px below the line's top; lines are 20 px high. It has a-d, space, Ж, у, к, ё.
std::string makeTestFont() {
    std::string text =
        "info face=\"Grid\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"grid.png\"\n";
    // Glyphs sit side by side on the page, 8 px apart: a at 0, b at 8, c at 16, d at 24, Ж at 32.
    // The eighth ends at 64, the page width. The texture-rect checks rely on this order.
    int x = 0;
    for (uint32_t id :
         {uint32_t('a'), uint32_t('b'), uint32_t('c'), uint32_t('d'), 0x416u, 0x443u, 0x43Au, 0x451u}) {
        text += "char id=" + std::to_string(id) + " x=" + std::to_string(x) +
                " y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n";
        x += 8;
    }
    // The space has no picture but still advances the pen, so it counts in the width of a line
    // when letters follow.
    text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n";
    return text;
}

class LabelTest : public testing::Test {
protected:
    Label* label(const std::string& text, float maxWidth = 0,
                 TextHAlignment alignment = TextHAlignment::Left) {
        Label* l = Label::createWithConfiguration(font, {page.get()}, text);
        // Alignment and width are set after the label already has its text, so the layout has to
        // follow later changes too.
        l->setAlignment(alignment);
        l->setMaxLineWidth(maxWidth);
        return l;
    }
    // The line each glyph sits on, from its sprite's y (line 0 on top).
    static std::vector<int> lineOfEachGlyph(Label* l) {
        std::vector<int> lines;
        for (int i = 0; i < l->getStringLength(); ++i) {
            float fromTop = l->getContentSize().height - l->getLetter(i)->getPositionY();
            lines.push_back(static_cast<int>(fromTop / 20));
        }
        return lines;
    }

    RefPtr<BMFontConfiguration> font = BMFontConfiguration::createWithString(makeTestFont(), "grid.fnt");
    // Matches the 64 x 64 page that the font text declares.
    RefPtr<Texture2D> page = Texture2D::createWithRGBA(std::vector<uint8_t>(64 * 64 * 4, 255), 64, 64);
};

struct WrapCase {
    const char* text;
    float maxWidth;
    // Spaces and newlines have entries too, as they are glyphs with an index of their own.
    std::vector<int> lines;  // per glyph
    // The height is 20 per line. The width is that of the widest line, without a space that ends a
    // wrapped line.
    Size contentSize;
};

class LabelWrapTest : public LabelTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrapTest, BreaksAtTheMaximumWidth) {
    Label* l = label(GetParam().text, GetParam().maxWidth);
    EXPECT_EQ(lineOfEachGlyph(l), GetParam().lines) << GetParam().text;
    EXPECT_EQ(l->getContentSize(), GetParam().contentSize) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelWrapTest,
    testing::Values(WrapCase{"abc abc", 0, {0, 0, 0, 0, 0, 0, 0}, Size(70, 20)},   // no limit
                    WrapCase{"abc abc", 70, {0, 0, 0, 0, 0, 0, 0}, Size(70, 20)},  // exact fit stays
                    WrapCase{"abc abc", 69, {0, 0, 0, 0, 1, 1, 1}, Size(30, 40)},  // the space ends line 0
                    WrapCase{"ab cd ab", 55, {0, 0, 0, 0, 0, 0, 1, 1}, Size(50, 40)},
                    WrapCase{"abcdabc", 30, {0, 0, 0, 1, 1, 1, 2}, Size(30, 60)},  // one long word is cut
                    WrapCase{"ab\ncd", 0, {0, 0, 0, 1, 1}, Size(20, 40)},  // newline is a glyph of line 0
                    WrapCase{"ab\n", 0, {0, 0, 0}, Size(20, 40)}),
    [](const auto& info) {
        // The width is part of the name because "abc abc" occurs with three widths and test names
        // must be unique.
        return testsupport::testNameOf(info.param.text) + "Within" +
               testsupport::testNameOf(info.param.maxWidth);
    });

struct AlignCase {
    TextHAlignment alignment;
    // The widest line is 30 and "a" is 10, so 20 px are left over: none goes before the letter on
    // the left, half when centred, all on the right.
    float shortLineIndent;  // of "a" under "abc"
};

class LabelAlignTest : public LabelTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignTest, ShortLineIsPlacedInsideTheWidestLine) {
    Label* l = label("a\nabc", 0, GetParam().alignment);
    const float glyphCentre = 1 + 4;  // xoffset + half the rect width
    EXPECT_FLOAT_EQ(l->getLetter(0)->getPositionX(), GetParam().shortLineIndent + glyphCentre);
    // The newline is glyph 1, so glyph 2 is the first letter of "abc".
    EXPECT_FLOAT_EQ(l->getLetter(2)->getPositionX(), glyphCentre);  // the widest line starts at 0
    // Two lines make 40; subtracting the 2 px offset and half the 12 px glyph height gives 32,
    // counted from the bottom.
    EXPECT_FLOAT_EQ(l->getLetter(0)->getPositionY(), 40 - 2 - 6);
}

INSTANTIATE_TEST_SUITE_P(Label, LabelAlignTest,
                         testing::Values(AlignCase{TextHAlignment::Left, 0},
                                         AlignCase{TextHAlignment::Center, 10},
                                         AlignCase{TextHAlignment::Right, 20}),
                         [](const auto& info) {
                             switch (info.param.alignment) {
                                 case TextHAlignment::Left:
                                     return std::string("Left");
                                 case TextHAlignment::Center:
                                     return std::string("Center");
                                 case TextHAlignment::Right:
                                     return std::string("Right");
                             }
                             return std::string("Other");
                         });

TEST_F(LabelTest, EveryCharacterIsAChildTaggedWithItsIndex) {
    Label* l = label("ab c\nd");
    ASSERT_EQ(l->getStringLength(), 6);
    ASSERT_EQ(l->getChildrenCount(), 6u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(l->getChildByTag(i), nullptr) << i;
        EXPECT_EQ(l->getChildByTag(i), l->getLetter(i));
    }
    EXPECT_EQ(l->getLetter(6), nullptr);
    // An invisible character still gets a sprite, which keeps the sprite indexes in step with the
    // text.
    EXPECT_EQ(l->getLetter(2)->getContentSize(), Size());  // the space shows nothing
    EXPECT_EQ(l->getLetter(3)->getTextureRect(), Rect(16, 0, 8, 12));
}

TEST_F(LabelTest, Utf8TextGivesOneGlyphPerLetter) {
    // Five Cyrillic letters take two bytes each and the space takes one. The final ж is lower case
    // and not in the font, which has only the capital.
    const std::string text = "Жук ёж";  // 11 bytes, 6 letters
    ASSERT_EQ(text.size(), 11u);
    Label* l = label(text);
    EXPECT_EQ(l->getStringLength(), 6);
    EXPECT_EQ(l->getChildrenCount(), 6u);
    EXPECT_EQ(l->getLetter(0)->getTextureRect(), Rect(32, 0, 8, 12));  // Ж
    EXPECT_FLOAT_EQ(l->getContentSize().width, 50);                    // the unknown ж advances 0
}

TEST_F(LabelTest, MalformedUtf8BytesCountAsOneGlyphEach) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xc3 escape. 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that b cannot
    // finish. The b must survive as a letter, which makes four glyphs.
    Label* l = label(std::string("a\xff\xc3") + "b");
    EXPECT_EQ(l->getStringLength(), 4);
}

TEST_F(LabelTest, NewTextReusesTheGlyphSprites) {
    Label* l = label("abcd");
    // Letter 0 exists in all three texts, so its sprite must stay the same object while its
    // texture rect changes from a to d.
    Sprite* first = l->getLetter(0);
    l->setString("ab");
    EXPECT_EQ(l->getChildrenCount(), 2u);
    l->getLetter(1)->setVisible(false);
    l->setString("dcba");
    EXPECT_EQ(l->getChildrenCount(), 4u);
    EXPECT_EQ(l->getLetter(0), first);
    EXPECT_TRUE(l->getLetter(1)->isVisible());  // a new text shows every letter
    EXPECT_EQ(l->getLetter(0)->getTextureRect(), Rect(24, 0, 8, 12));
    EXPECT_EQ(l->getString(), "dcba");
}

TEST_F(LabelTest, ColourAndOpacityReachTheLetters) {
    Label* l = label("ab");
    l->setColor(Color3B{200, 0, 0});
    l->setOpacity(100);
    // The third letter is made after the colour and opacity were set and has to pick them up as
    // well.
    l->setString("abc");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l->getLetter(i)->getDisplayedColor(), (Color3B{200, 0, 0}));
        EXPECT_EQ(l->getLetter(i)->getDisplayedOpacity(), 100);
    }
}

TEST_F(LabelTest, IsLabelTellsLabelsFromOtherNodes) {
    RefPtr<Node> plain = Node::create();
    EXPECT_TRUE(Label::isLabel(label("a")));
    EXPECT_FALSE(Label::isLabel(plain));
    EXPECT_FALSE(Label::isLabel(nullptr));
    EXPECT_FLOAT_EQ(label("a")->getLineHeight(), 20);
}

class LabelFileTest : public testing::Test {
protected:
    // The file utilities are shared by the whole process, so they are reset before the search path
    // is set and again in `TearDown`.
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    }
    void TearDown() override {
        BMFontConfiguration::purgeCachedData();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().resetForTests();
    }
};

TEST_F(LabelFileTest, ShippedFontLaysOutAndWraps) {
    Label* firstWord = Label::create("Fonts/MinionBM.fnt", "Привет,");
    ASSERT_NE(firstWord, nullptr);
    // Measured from the font itself, so the test holds no font metrics: the first word fits with 5
    // px to spare, and the second has to wrap.
    const float wrapWidth = firstWord->getContentSize().width + 5;
    Label* l = Label::create("Fonts/MinionBM.fnt", "Привет, world", TextHAlignment::Center, wrapWidth);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getStringLength(), 13);
    EXPECT_EQ(l->getLineCount(), 2);
    EXPECT_LE(l->getContentSize().width, wrapWidth);
    EXPECT_NE(l->getLetter(0)->getTexture(), nullptr);
}

TEST_F(LabelFileTest, MissingFontIsReportedAndGivesNoLabel) {
    ScopedLogCapture log;
    EXPECT_EQ(Label::create("Fonts/NoSuchFont.fnt", "x"), nullptr);
    // At least one, since more than one step of the loading may report the missing file.
    EXPECT_GE(log.assertionCount(), 1u);
}

}  // namespace
}  // namespace engine
