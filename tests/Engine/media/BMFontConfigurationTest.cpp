/*
 * Checks the reader of text bitmap font descriptions, first on strings held in the test and then
 * on files. Good input must give line metrics, glyphs, page paths and kerning; each bad input must
 * give null and exactly one logged assertion. The file tests go through FileUtils and the
 * configuration cache, both shared by the whole process, so their fixture resets them before and
 * after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "media/BMFontConfiguration.h"
#include "platform/FileUtils.h"
#include "support/TestNames.h"

namespace engine {
namespace {

// A small complete font: Latin A (65) and Cyrillic Zhe (1046) on one page, with a single kerning
// pair. The negative offset and kerning amount make sure that signs survive parsing.
const char* const kTwoGlyphFont =
    "info face=\"Test Serif\" size=40 bold=0 italic=0 charset=\"\" unicode=1\n"
    "common lineHeight=47 base=38 scaleW=256 scaleH=128 pages=1 packed=0\n"
    "page id=0 file=\"Test.png\"\n"
    "chars count=2\n"
    "char id=65 x=10 y=20 width=30 height=29 xoffset=-1 yoffset=9 xadvance=28 page=0 chnl=15\n"
    "char id=1046 x=50 y=20 width=40 height=29 xoffset=0 yoffset=9 xadvance=41 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=1046 amount=-3\n";

TEST(BMFontConfigurationTest, ReadsMetricsGlyphsPagesAndKerning) {
    auto* font = BMFontConfiguration::createWithString(kTwoGlyphFont, "Fonts/Test.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 47);
    EXPECT_EQ(font->getBase(), 38);
    EXPECT_EQ(font->getFaceName(), "Test Serif");
    ASSERT_EQ(font->getPageFiles().size(), 1u);
    EXPECT_EQ(font->getPageFiles()[0], "Fonts/Test.png");  // relative to the .fnt's folder

    const BMFontGlyphDef* zhe = font->getGlyph(1046);
    ASSERT_NE(zhe, nullptr);
    EXPECT_EQ(zhe->rect, Rect(50, 20, 40, 29));
    EXPECT_EQ(zhe->xAdvance, 41);
    EXPECT_EQ(font->getGlyph(65)->xOffset, -1);
    // A code point with no char line gives null, not a substitute glyph.
    EXPECT_EQ(font->getGlyph(66), nullptr);
    EXPECT_EQ(font->getKerning(65, 1046), -3);
    // Kerning depends on order; the pair was declared for 65 followed by 1046, and the reverse has
    // no entry, which reads as 0.
    EXPECT_EQ(font->getKerning(1046, 65), 0);
}

TEST(BMFontConfigurationTest, ToleratesWindowsLineEndsAndBlankLines) {
    // Starts with an empty line and then turns each line end into a carriage return and line feed.
    // A carriage return left on a line would end up in its last value.
    std::string text = "\r\n";
    for (char c : std::string(kTwoGlyphFont)) {
        if (c == '\n')
            text += "\r\n";
        else
            text += c;
    }
    auto* font = BMFontConfiguration::createWithString(text, "Test.fnt");
    ASSERT_NE(font, nullptr);
    // The font name has no folder this time, so the page file gets no prefix.
    EXPECT_EQ(font->getPageFiles()[0], "Test.png");
    EXPECT_EQ(font->getGlyphCount(), 2u);
}

// The description serves as failure message and, through testNameOf, as the name of the test, so
// each one must be unique within the suite.
struct BadFontCase {
    const char* description;
    const char* text;
};

class BMFontBadInputTest : public testing::TestWithParam<BadFontCase> {};

TEST_P(BMFontBadInputTest, IsReportedAndGivesNoConfiguration) {
    ScopedLogCapture log;
    EXPECT_EQ(BMFontConfiguration::createWithString(GetParam().text, "Fonts/Bad.fnt"), nullptr)
        << GetParam().description;
    // Exactly one assertion is wanted: a bad file must not fail silently, nor set off a chain of
    // follow-up reports.
    EXPECT_EQ(log.assertionCount(), 1u) << GetParam().description;
}

// The cases about char lines and later lines begin with a valid common and page line, so the fault
// they describe is the first one met. Page ids count from 0, which makes id 1 too high when
// pages=1, and pages=2 with only id 0 leaves one missing. The page count in the last case is the
// largest 32-bit signed integer, so it has to be refused before anything is sized by it.
INSTANTIATE_TEST_SUITE_P(
    BMFont, BMFontBadInputTest,
    testing::Values(
        BadFontCase{"second page missing",
                    "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=2\npage id=0 file=\"a.png\"\n"},
        BadFontCase{"no page at all", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n"},
        BadFontCase{"page id beyond the count",
                    "common lineHeight=10 base=8 pages=1\npage id=1 file=\"a.png\"\n"},
        BadFontCase{"page before common", "page id=0 file=\"a.png\"\ncommon lineHeight=10 base=8 pages=1\n"},
        BadFontCase{"no common line", "info face=\"x\"\n"}, BadFontCase{"empty file", ""},
        BadFontCase{"char on an undeclared page",
                    "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\n"
                    "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n"},
        BadFontCase{"char with a word for a number",
                    "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\n"
                    "char id=65 x=abc y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"},
        BadFontCase{"char without xadvance",
                    "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\n"
                    "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 page=0\n"},
        BadFontCase{"unterminated quote", "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\n"},
        BadFontCase{"token without a value",
                    "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\nchars count\n"},
        BadFontCase{"unknown line",
                    "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\nglyph 1 2 3\n"},
        BadFontCase{"zero line height", "common lineHeight=0 base=8 pages=1\npage id=0 file=\"a.png\"\n"},
        BadFontCase{"absurd page count",
                    "common lineHeight=10 base=8 pages=2147483647\npage id=0 file=\"a.png\"\n"}),
    [](const auto& info) { return testsupport::testNameOf(info.param.description); });

// Files through the file utility: the fonts the game ships, the cache, and a page image that is
// not on disk.
class BMFontFileTest : public testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().setSearchPaths(
            {std::string(WW_SOURCE_DIR) + "/GameResources/", tempDir.string()});
        std::filesystem::create_directories(tempDir);
        // The cache outlives a test; a font left there by another one would hide whether the file
        // was really read.
        BMFontConfiguration::purgeCachedData();
    }
    void TearDown() override {
        BMFontConfiguration::purgeCachedData();
        FileUtils::getInstance().resetForTests();
        std::filesystem::remove_all(tempDir);
    }
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // each other's folder.
    std::filesystem::path tempDir =
        std::filesystem::temp_directory_path() / ("ww_bmfont_test-" + std::to_string(::getpid()));
};

TEST_F(BMFontFileTest, ShippedFontsCoverLatinOneAndCyrillic) {
    for (const char* file : {"Fonts/MinionBM.fnt", "Fonts/MinionBM_White.fnt", "Fonts/TItlesFont.fnt"}) {
        BMFontConfiguration* font = BMFontConfiguration::create(file);
        ASSERT_NE(font, nullptr) << file;
        // The casts give all elements the one type that a braced list in a range-based loop needs,
        // since 'A' is a char and the hex values are unsigned.
        for (uint32_t codepoint :
             {uint32_t('A'), uint32_t(' '), 0xE9u /* é */, 0x416u /* Ж */, 0x451u /* ё */}) {
            EXPECT_NE(font->getGlyph(codepoint), nullptr) << file << " U+" << std::hex << codepoint;
        }
    }
    EXPECT_EQ(BMFontConfiguration::create("Fonts/TItlesFont.fnt")->getPageFiles()[0], "Fonts/TItlesFont.png");
}

TEST_F(BMFontFileTest, SecondCreateReturnsTheCachedConfiguration) {
    BMFontConfiguration* first = BMFontConfiguration::create("Fonts/MinionBM.fnt");
    // The same pointer shows that the second call didn't build a new configuration.
    EXPECT_EQ(BMFontConfiguration::create("Fonts/MinionBM.fnt"), first);
    BMFontConfiguration::removeFromCache("Fonts/MinionBM.fnt");
    // Only asks for a result, not for a different address: once the cache has let go of the old
    // object, `first` may be dangling and the new one could take its place.
    EXPECT_NE(BMFontConfiguration::create("Fonts/MinionBM.fnt"), nullptr);
}

TEST_F(BMFontFileTest, MissingPageImageOrFileIsReported) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // font is read.
    std::ofstream(tempDir / "NoPage.fnt")
        << "common lineHeight=10 base=8 pages=1\npage id=0 file=\"Gone.png\"\n";
    ScopedLogCapture log;
    // The text itself is well formed, and it is the missing image that makes create() refuse it.
    // createWithString, used further up, accepts page files that aren't on disk.
    EXPECT_EQ(BMFontConfiguration::create("NoPage.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::create("Fonts/NoSuchFont.fnt"), nullptr);
    // One report for the missing page image and one for the missing font file.
    EXPECT_EQ(log.assertionCount(), 2u);
}

}  // namespace
}  // namespace engine
