#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

// One character of a bitmap font, in page pixels (y down from the page's top).
struct BMFontGlyphDef {
    uint32_t id = 0;
    Rect rect;        // where the glyph sits on its page
    int xOffset = 0;  // from the pen position to the glyph's left edge
    int yOffset = 0;  // from the line's top down to the glyph's top edge
    int xAdvance = 0;
    int page = 0;
};

// A parsed text-format BMFont (".fnt"): common metrics, page image files, glyphs and kerning.
// A file with a missing page, a glyph on an undeclared page or a malformed line is reported with
// the assertion log line and gives no configuration.
class BMFontConfiguration : public Ref {
public:
    // The configuration of a file, read once and cached under its full path; nullptr (with a log
    // line) when the file is missing or bad. The cache holds the returned object.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Parses .fnt text; page files are taken relative to the directory of `fntFile`. Does not
    // touch the cache or check that the pages exist. Autoreleased; nullptr when the text is bad.
    static BMFontConfiguration* createWithString(std::string_view text, const std::string& fntFile);
    static void removeFromCache(const std::string& fntFile);
    static void purgeCachedData();

    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    int getPageWidth() const { return scaleW_; }
    int getPageHeight() const { return scaleH_; }
    int getFontSize() const { return fontSize_; }
    const std::string& getFaceName() const { return faceName_; }
    // Page image paths by page id, as given (relative to the .fnt directory, not resolved).
    const std::vector<std::string>& getPageFiles() const { return pageFiles_; }

    const BMFontGlyphDef* getGlyph(uint32_t codepoint) const {
        auto it = glyphs_.find(codepoint);
        return it == glyphs_.end() ? nullptr : &it->second;
    }
    std::size_t getGlyphCount() const { return glyphs_.size(); }
    int getKerning(uint32_t first, uint32_t second) const {
        if (kernings_.empty()) return 0;
        auto it = kernings_.find(kerningKey(first, second));
        return it == kernings_.end() ? 0 : it->second;
    }
    bool hasKerning() const { return !kernings_.empty(); }

    BMFontConfiguration() = default;
    bool init(std::string_view text, const std::string& fntFile);

private:
    static uint64_t kerningKey(uint32_t first, uint32_t second) { return (uint64_t(first) << 32) | second; }

    std::string faceName_;
    int fontSize_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    std::vector<std::string> pageFiles_;
    std::unordered_map<uint32_t, BMFontGlyphDef> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine
