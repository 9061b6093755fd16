// The shipped bitmap fonts against what the game writes with them: a character without a glyph
// is silently left out of a label (a description that reads "4  6" instead of "4 → 6").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "media/BMFontConfiguration.h"
#include "platform/Plist.h"
#include "screens/SkillsScene.h"

namespace {

namespace fs = std::filesystem;
using engine::Variant;
using engine::VariantMap;

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";

// Reads in binary mode, so the bytes reach the parsers as they are on disk. A file that can't be
// opened gives an empty string instead of an error, so callers notice it in what they parse from
// it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code points of UTF-8 text; a malformed byte gives U+FFFD, which no font carries.
std::vector<uint32_t> codepointsOf(const std::string& text) {
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell the length of the sequence: 0xD0 >> 5 is 0x6, so a
        // Cyrillic letter takes two bytes. A continuation byte (0x80 to 0xBF) matches no case and
        // gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Covers a byte that can't start a sequence and a sequence cut off by the end of the text.
        // Stepping over one byte lets decoding pick up again at the next valid lead byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. For "→" (E2 86 92), 0xE2 & 0x0F gives 0x2; the loop then appends six bits
        // per byte, giving 0x86 and finally 0x2192.
        uint32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(codepoint);
        i += length;
    }
    return out;
}

// Where each character is first used ("en/Skills.plist: Witcher/Marksman/description").
using Uses = std::map<uint32_t, std::string>;

// Relies on emplace leaving an existing entry alone: the place recorded first stays, and later
// uses of the same character change nothing.
void addText(const std::string& text, const std::string& where, Uses& uses) {
    for (uint32_t codepoint : codepointsOf(text))
        if (codepoint >= 0x20) uses.emplace(codepoint, where);  // line breaks and tabs are layout, not glyphs
}

// Walks a parsed table down to its strings and builds the path for the failure message on the way,
// with keys for maps and positions for lists. Keys go into the path but are not checked as text,
// and values of other kinds, such as numbers, are skipped.
void addStrings(const Variant& value, const std::string& where, Uses& uses) {
    if (value.isString()) {
        addText(value.asString(), where, uses);
    } else if (value.isMap()) {
        for (const auto& [key, child] : value.asValueMap()) addStrings(child, where + "/" + key, uses);
    } else if (value.isList()) {
        int index = 0;
        for (const Variant& child : value.asValueList())
            addStrings(child, where + "/" + std::to_string(index++), uses);
    }
}

// Every text of the localization tables of all languages, and the texts the code puts between
// them.
Uses textUses() {
    Uses uses;
    for (const char* language : {"en", "ru"})
        for (const fs::directory_entry& entry :
             fs::directory_iterator(RESOURCES / "Localization" / language)) {
            if (entry.path().extension() != ".plist") continue;
            const std::string name = std::string(language) + "/" + entry.path().filename().string() + ":";
            addStrings(Variant(engine::parsePlistDictionary(readFile(entry.path()))), name, uses);
        }
    // The arrow is put in by code and may stand in no table, so it has to be added by hand. Any
    // other character written from code needs the same to be covered by the font test.
    addText(ww::SkillsScene::ARROW, "SkillsScene::ARROW", uses);
    return uses;
}

// The fixed texts of layout labels, by the font each names.
void addLayoutLabels(const Variant& value, const std::string& where, std::map<std::string, Uses>& byFont) {
    // Lists add nothing to the path: a missing glyph is reported with the layout file it came
    // from, not with the node.
    if (value.isList()) {
        for (const Variant& child : value.asValueList()) addLayoutLabels(child, where, byFont);
        return;
    }
    if (!value.isMap()) return;
    const VariantMap& node = value.asValueMap();
    // A node counts as a label when it has both keys as strings, whatever its kind.
    const auto font = node.find("Font"), text = node.find("Text");
    if (font != node.end() && text != node.end() && font->second.isString() && text->second.isString())
        addText(text->second.asString(), where, byFont[font->second.asString()]);
    // Goes on below a node that was itself a label, since labels may have children. The font and
    // text strings are visited as well and end at the map check above.
    for (const auto& [key, child] : node) addLayoutLabels(child, where, byFont);
}

// Looks at the top level of the folder without descending, and in no defined order, so callers
// must not rely on which font comes first.
std::vector<fs::path> shippedFonts() {
    std::vector<fs::path> fonts;
    for (const fs::directory_entry& entry : fs::directory_iterator(RESOURCES / "Fonts"))
        if (entry.path().extension() == ".fnt") fonts.push_back(entry.path());
    return fonts;
}

// The path goes along with the contents. Both tests check the result for null before they ask it
// for glyphs.
engine::RefPtr<engine::BMFontConfiguration> readFont(const fs::path& path) {
    return engine::RefPtr<engine::BMFontConfiguration>(
        engine::BMFontConfiguration::createWithString(readFile(path), path.string()));
}

// Pads to at least four digits, as code points are usually written: 0x41 becomes "U+0041". The
// longest result, "U+" with eight digits, fits the buffer.
std::string hex(uint32_t codepoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", codepoint);
    return text;
}

TEST(ShippedFontsTest, EveryFontHasAGlyphForEveryCharacterOfTheTexts) {
    const Uses uses = textUses();
    // Guards against an empty pass: if the tables were not found or not parsed, there would be few
    // characters to check and the loops below would succeed without testing much.
    ASSERT_GT(uses.size(), 100u);
    const std::vector<fs::path> fonts = shippedFonts();
    // The exact count makes a font that was lost or moved fail here. Adding or removing a font
    // means changing this number.
    ASSERT_EQ(fonts.size(), 3u);
    for (const fs::path& path : fonts) {
        const auto font = readFont(path);
        ASSERT_TRUE(font) << path;
        // EXPECT instead of ASSERT, so one run lists all the missing glyphs of a font together
        // with where each is needed.
        for (const auto& [codepoint, where] : uses)
            EXPECT_TRUE(font->getGlyph(codepoint))
                << path.filename().string() << " has no " << hex(codepoint) << ", used by " << where;
    }
}

// Unlike the test above, this checks a font just against the labels that name it. All layouts are
// gathered first, so a font shared by several of them is loaded once.
TEST(ShippedFontsTest, EveryLayoutLabelNamesAShippedFontWithItsCharacters) {
    std::map<std::string, Uses> byFont;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(RESOURCES))
        if (entry.path().extension() == ".layout")
            addLayoutLabels(Variant(engine::parsePlistDictionary(readFile(entry.path()))),
                            fs::relative(entry.path(), RESOURCES).string(), byFont);
    ASSERT_FALSE(byFont.empty());
    for (const auto& [name, uses] : byFont) {
        // Layouts name fonts relative to the resource folder. The file is checked before loading,
        // so a wrong name is told apart from a font that doesn't parse.
        const fs::path path = RESOURCES / name;
        ASSERT_TRUE(fs::exists(path)) << name << ", named by " << uses.begin()->second;
        const auto font = readFont(path);
        ASSERT_TRUE(font) << path;
        for (const auto& [codepoint, where] : uses)
            EXPECT_TRUE(font->getGlyph(codepoint))
                << name << " has no " << hex(codepoint) << ", used by " << where;
    }
}

}  // namespace
