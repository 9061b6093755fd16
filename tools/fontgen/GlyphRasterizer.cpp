/*
 * Loads one font face through FreeType and turns characters into coloured RGBA images with the
 * metrics to place them. open() must succeed before any other method is called, since they all
 * read the face it loads. render() has rasterize() produce the plain shape and, if there is a
 * stroker, the grown one, then blends the two. FreeType gives the metrics used here in 1/64 pixel,
 * hence the shifts by 6.
 */
#include "GlyphRasterizer.h"

#include <algorithm>

#include FT_GLYPH_H

namespace fontgen {

// The library goes last because the face and the stroker were created from it. The null checks
// cover an object that was never opened or whose open() stopped halfway.
GlyphRasterizer::~GlyphRasterizer() {
    if (stroker_) FT_Stroker_Done(stroker_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

// FreeType calls return nonzero on error. An early return leaves the handles made so far to the
// destructor. Call it once per object, as it does not release earlier handles.
bool GlyphRasterizer::open(const std::string& fontPath, int pixelSize, int outlineWidth) {
    if (FT_Init_FreeType(&library_)) return false;
    if (FT_New_Face(library_, fontPath.c_str(), 0, &face_)) return false;
    if (FT_Set_Pixel_Sizes(face_, 0, pixelSize)) return false;
    outlineWidth_ = std::max(0, outlineWidth);
    if (outlineWidth_ > 0) {
        if (FT_Stroker_New(library_, &stroker_)) return false;
        // The radius is in 1/64 pixel, so an outline of 2 pixels is passed as 128.
        FT_Stroker_Set(stroker_, outlineWidth_ * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    return true;
}

bool GlyphRasterizer::hasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(face_, codepoint) != 0;
}

std::optional<GlyphRasterizer::Coverage> GlyphRasterizer::rasterize(uint32_t codepoint, bool stroked) {
    // Embedded bitmaps are refused because the stroker can only work on an outline.
    if (FT_Load_Char(face_, codepoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return std::nullopt;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face_->glyph, &glyph)) return std::nullopt;
    if (stroked && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The arguments 0 and 1 ask for the outside border and for the old glyph to be replaced.
        // The result is a filled, grown shape, not a ring, so the fill can lie on top without a
        // gap.
        FT_Glyph_StrokeBorder(&glyph, stroker_, 0, 1);
    }
    // On success this replaces and frees the source glyph; on failure the source is still ours to
    // free.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        FT_Done_Glyph(glyph);
        return std::nullopt;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    Coverage coverage;
    coverage.width = static_cast<int>(bitmap.width);
    coverage.height = static_cast<int>(bitmap.rows);
    coverage.left = bitmapGlyph->left;
    coverage.top = bitmapGlyph->top;
    coverage.alpha.resize(static_cast<size_t>(coverage.width) * coverage.height);
    for (int y = 0; y < coverage.height; ++y) {
        // pitch can exceed the width, so rows are copied one by one to drop the padding.
        std::copy_n(bitmap.buffer + y * bitmap.pitch, coverage.width,
                    coverage.alpha.data() + y * coverage.width);
    }
    FT_Done_Glyph(glyph);
    return coverage;
}

std::optional<GlyphImage> GlyphRasterizer::render(uint32_t codepoint, Rgb fill, Rgb outline) {
    auto fillCoverage = rasterize(codepoint, false);
    if (!fillCoverage) return std::nullopt;
    GlyphImage image;
    image.advance = static_cast<int>(face_->glyph->advance.x >> 6) + outlineWidth_;

    std::optional<Coverage> strokeCoverage;
    if (stroker_) strokeCoverage = rasterize(codepoint, true);
    // The stroked shape is the larger one and sets the image's bounds; without it the fill does.
    const Coverage& bounds = strokeCoverage ? *strokeCoverage : *fillCoverage;
    image.width = bounds.width;
    image.height = bounds.height;
    image.left = bounds.left;
    image.top = bounds.top;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);

    auto alphaAt = [](const Coverage& c, int x, int y) -> int {
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
        return c.alpha[static_cast<size_t>(y) * c.width + x];
    };
    // The fill is drawn over the outline ("over" compositing in straight alpha).
    const int fillDx = fillCoverage->left - bounds.left;
    // Shifts from image to fill coordinates. A fill with left 1, top 20 inside a stroke with left
    // -1, top 22 gives 2 and 2; alphaAt() returns 0 for the border outside the fill.
    const int fillDy = bounds.top - fillCoverage->top;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float fa = alphaAt(*fillCoverage, x - fillDx, y - fillDy) / 255.f;
            float oa = strokeCoverage ? alphaAt(*strokeCoverage, x, y) / 255.f : 0.f;
            float a = fa + oa * (1 - fa);
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            // Also keeps mix() from dividing by zero. With fill 255 at coverage 0.5 over outline 0
            // at coverage 1, a is 1 and mix() gives 128.
            if (a <= 0) continue;
            auto mix = [&](uint8_t f, uint8_t o) {
                return static_cast<uint8_t>(std::clamp((f * fa + o * oa * (1 - fa)) / a + 0.5f, 0.f, 255.f));
            };
            px[0] = mix(fill.r, outline.r);
            px[1] = mix(fill.g, outline.g);
            px[2] = mix(fill.b, outline.b);
            px[3] = static_cast<uint8_t>(std::clamp(a * 255.f + 0.5f, 0.f, 255.f));
        }
    }
    return image;
}

int GlyphRasterizer::kerning(uint32_t first, uint32_t second) const {
    if (!FT_HAS_KERNING(face_)) return 0;
    FT_Vector delta{};
    FT_Get_Kerning(face_, FT_Get_Char_Index(face_, first), FT_Get_Char_Index(face_, second),
                   FT_KERNING_DEFAULT, &delta);
    return static_cast<int>(delta.x >> 6);
}

std::string GlyphRasterizer::familyName() const {
    return face_->family_name ? face_->family_name : "Unknown";
}
bool GlyphRasterizer::isBold() const {
    return face_->style_flags & FT_STYLE_FLAG_BOLD;
}
bool GlyphRasterizer::isItalic() const {
    return face_->style_flags & FT_STYLE_FLAG_ITALIC;
}
int GlyphRasterizer::lineHeight() const {
    // The outline adds its width above and below the line, but only the upper part moves the
    // baseline.
    return static_cast<int>(face_->size->metrics.height >> 6) + 2 * outlineWidth_;
}
int GlyphRasterizer::baseline() const {
    return static_cast<int>(face_->size->metrics.ascender >> 6) + outlineWidth_;
}

}  // namespace fontgen
