#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

namespace fontgen {

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
};

// One rendered glyph: straight (not premultiplied) RGBA pixels, top row first.
struct GlyphImage {
    int width = 0, height = 0;
    int left = 0;     // from the pen position to the image's left edge
    int top = 0;      // from the baseline up to the image's top edge
    int advance = 0;  // pen advance in pixels
    std::vector<uint8_t> rgba;
};

// Renders glyphs of one face at one pixel size, optionally with an outline stroked around the
// fill (the outline widens each glyph and its advance by the outline width).
class GlyphRasterizer {
public:
    GlyphRasterizer() = default;
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    bool open(const std::string& fontPath, int pixelSize, int outlineWidth);
    bool hasGlyph(uint32_t codepoint) const;
    std::optional<GlyphImage> render(uint32_t codepoint, Rgb fill, Rgb outline);
    int kerning(uint32_t first, uint32_t second) const;

    std::string familyName() const;
    bool isBold() const;
    bool isItalic() const;
    int lineHeight() const;
    int baseline() const;  // from the line's top to the baseline

private:
    struct Coverage {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<uint8_t> alpha;
    };
    std::optional<Coverage> rasterize(uint32_t codepoint, bool stroked);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    int outlineWidth_ = 0;
};

}  // namespace fontgen
