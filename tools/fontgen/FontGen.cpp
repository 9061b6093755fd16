// fontgen: builds a bitmap font (BMFont text ".fnt" + one ".png" page) from a TrueType font.
//
//   fontgen --font <file.ttf> --size <pixels> --out <dir/Name> [--color RRGGBB]
//           [--outline <pixels> --outline-color RRGGBB] [--page-width <pixels>] [--icons <file.ttf>]
//
// With --icons, the characters "~", "\", "@" and "*" are drawn as the icon font's heart, wall,
// circling arrow and crossed swords, so that texts can show health, wall health, fire rate and damage.
//
// writes <dir/Name>.fnt and <dir/Name>.png; the .fnt names its page relative to itself.
// Covers printable ASCII, Latin-1, Cyrillic (U+0400..U+045F), common typographic marks and arrows.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "GlyphRasterizer.h"
#include "PagePacker.h"

namespace {

// The defaults stand for flags left out. An empty fontPath or outBase or a zero pixelSize makes
// parseOptions() fail, which is what makes those three flags mandatory; an empty iconFontPath just
// means no icons.
struct Options {
    std::string fontPath;
    std::string outBase;
    int pixelSize = 0;
    int outlineWidth = 0;
    int pageWidth = 1024;
    fontgen::Rgb color{255, 255, 255};
    fontgen::Rgb outlineColor{0, 0, 0};
    std::string iconFontPath;
};

// The characters drawn as icons, and the symbol each one shows.
struct IconGlyph {
    uint32_t character;
    uint32_t symbol;
};
// Each character here must also come out of coveredCodepoints(), because main() looks for icons
// only while walking that list.
constexpr IconGlyph ICON_GLYPHS[] = {
    {'~', 0x2665},   // heart: health
    {'\\', 0x25A6},  // square with crosshatch: the wall
    {'@', 0x21BB},   // clockwise arrow: fire rate
    {'*', 0x2694},   // crossed swords: damage
};

// The position stays 0,0 until main() has packed the page and writes it back through a pointer.
struct PlacedGlyph {
    uint32_t codepoint;
    fontgen::GlyphImage image;
    int x = 0, y = 0;
};

// Goes both to the packer and into the spacing field of the .fnt, so that the two agree.
constexpr int kSpacing = 2;

// Needs exactly six characters and leaves the colour untouched on failure. "FF8000" becomes
// 0xFF8000, and the shifts with their cuts to 8 bits give red 255, green 128 and blue 0.
bool parseColor(const std::string& text, fontgen::Rgb& color) {
    if (text.size() != 6) return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // strtoul stops at the first character it cannot use, so "12345G" is refused here.
    if (*end != '\0') return false;
    color = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
             static_cast<uint8_t>(value)};
    return true;
}

void printUsage() {
    std::fprintf(stderr,
                 "usage: fontgen --font <file.ttf> --size <pixels> --out <dir/Name> [--color RRGGBB]\n"
                 "               [--outline <pixels> --outline-color RRGGBB] [--page-width <pixels>]\n"
                 "               [--icons <file.ttf>]\n");
}

// Reads the arguments as pairs of flag and value, so a flag without a value fails, as does an
// unknown one. A repeated flag overrides the earlier one. atoi() gives 0 for text such as "abc",
// which the final check refuses for the size and the page width.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (key == "--font")
            options.fontPath = value;
        else if (key == "--out")
            options.outBase = value;
        else if (key == "--size")
            options.pixelSize = std::atoi(value.c_str());
        else if (key == "--outline")
            options.outlineWidth = std::atoi(value.c_str());
        else if (key == "--icons")
            options.iconFontPath = value;
        else if (key == "--page-width")
            options.pageWidth = std::atoi(value.c_str());
        else if (key == "--color") {
            if (!parseColor(value, options.color)) return false;
        } else if (key == "--outline-color") {
            if (!parseColor(value, options.outlineColor)) return false;
        } else {
            return false;
        }
    }
    return !options.fontPath.empty() && !options.outBase.empty() && options.pixelSize > 0 &&
           options.pageWidth > 0;
}

// addRange() includes both ends, so 0x20 to 0x7E gives 95 codepoints. The ranges ascend and do not
// overlap, which gives a codepoint at most one char line and keeps those lines in ascending order.
std::vector<uint32_t> coveredCodepoints() {
    std::vector<uint32_t> codepoints;
    auto addRange = [&](uint32_t first, uint32_t last) {
        for (uint32_t c = first; c <= last; ++c) codepoints.push_back(c);
    };
    addRange(0x20, 0x7E);          // ASCII
    addRange(0xA0, 0xFF);          // Latin-1 supplement
    addRange(0x400, 0x45F);        // Cyrillic
    addRange(0x2013, 0x2014);      // dashes
    addRange(0x2018, 0x201E);      // quotes
    codepoints.push_back(0x2022);  // bullet
    codepoints.push_back(0x2026);  // ellipsis
    codepoints.push_back(0x2116);  // numero sign
    addRange(0x2190, 0x2193);      // arrows: a skill's description shows "10 → 15"
    return codepoints;
}

// The face name and line metrics come from the text font, even when some glyphs are icons.
// pageHeight must be the height of the PNG that main() writes.
bool writeFnt(const std::string& path, const std::string& pageFile, const Options& options,
              const fontgen::GlyphRasterizer& rasterizer, const std::vector<PlacedGlyph>& glyphs,
              int pageHeight) {
    std::ofstream out(path);
    if (!out) return false;
    out << "info face=\"" << rasterizer.familyName() << "\" size=" << options.pixelSize
        << " bold=" << (rasterizer.isBold() ? 1 : 0) << " italic=" << (rasterizer.isItalic() ? 1 : 0)
        << " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kSpacing << ","
        << kSpacing << " outline=" << options.outlineWidth << "\n";
    out << "common lineHeight=" << rasterizer.lineHeight() << " base=" << rasterizer.baseline()
        << " scaleW=" << options.pageWidth << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const PlacedGlyph& g : glyphs) {
        // yoffset runs from the line's top down to the image, while image.top counts up from the
        // baseline: baseline 30 and top 22 give 8.
        out << "char id=" << g.codepoint << " x=" << g.x << " y=" << g.y << " width=" << g.image.width
            << " height=" << g.image.height << " xoffset=" << g.image.left
            << " yoffset=" << (rasterizer.baseline() - g.image.top) << " xadvance=" << g.image.advance
            << " page=0 chnl=15\n";
    }
    // Kerning between the ASCII letters and digits keeps the file small and covers what shows.
    std::vector<std::string> kernings;
    // The count line has to come before the pairs, so the results for all 94 x 94 pairs are
    // collected first. Starting at 0x21 leaves out the space.
    for (uint32_t a = 0x21; a <= 0x7E; ++a) {
        for (uint32_t b = 0x21; b <= 0x7E; ++b) {
            int amount = rasterizer.kerning(a, b);
            if (amount != 0) {
                kernings.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
                                   " amount=" + std::to_string(amount));
            }
        }
    }
    out << "kernings count=" << kernings.size() << "\n";
    for (const std::string& line : kernings) out << line << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        printUsage();
        return 2;
    }
    fontgen::GlyphRasterizer rasterizer;
    if (!rasterizer.open(options.fontPath, options.pixelSize, options.outlineWidth)) {
        std::fprintf(stderr, "fontgen: cannot open font %s\n", options.fontPath.c_str());
        return 1;
    }

    // Without --icons this one is never opened and has no face, so the loop below must test
    // iconFontPath before it calls hasGlyph(). It takes the same size and outline as the text
    // font, so icons match the letters.
    fontgen::GlyphRasterizer icons;
    if (!options.iconFontPath.empty() &&
        !icons.open(options.iconFontPath, options.pixelSize, options.outlineWidth)) {
        std::fprintf(stderr, "fontgen: cannot open icon font %s\n", options.iconFontPath.c_str());
        return 1;
    }
    std::vector<PlacedGlyph> glyphs;
    for (uint32_t codepoint : coveredCodepoints()) {
        const IconGlyph* icon = nullptr;
        if (!options.iconFontPath.empty())
            for (const IconGlyph& candidate : ICON_GLYPHS)
                if (candidate.character == codepoint && icons.hasGlyph(candidate.symbol)) icon = &candidate;
        // A symbol missing from the icon font leaves icon null, and the character is then drawn
        // from the text font like any other.
        if (icon) {
            auto image = icons.render(icon->symbol, options.color, options.outlineColor);
            if (image) glyphs.push_back({codepoint, std::move(*image)});
            continue;
        }
        // FreeType would otherwise load glyph 0, the font's "missing glyph" shape, and it would
        // land on the page as if it were the character.
        if (!rasterizer.hasGlyph(codepoint)) {
            std::fprintf(stderr, "fontgen: no glyph for U+%04X, skipped\n", codepoint);
            continue;
        }
        auto image = rasterizer.render(codepoint, options.color, options.outlineColor);
        if (image) glyphs.push_back({codepoint, std::move(*image)});
    }

    // Tallest first packs the shelves tighter.
    std::vector<PlacedGlyph*> byHeight;
    // These pointers lead into glyphs, so nothing may be added to that vector from here on: a
    // reallocation would leave them dangling. Sorting pointers also keeps glyphs in codepoint
    // order for writeFnt().
    for (PlacedGlyph& g : glyphs) byHeight.push_back(&g);
    // The stable sort keeps glyphs of equal height in codepoint order, so the same input gives the
    // same page.
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const PlacedGlyph* a, const PlacedGlyph* b) {
        return a->image.height > b->image.height;
    });
    fontgen::PagePacker packer(options.pageWidth, kSpacing);
    for (PlacedGlyph* g : byHeight) {
        // Packing finishes before any file is written, so a glyph that is too wide leaves earlier
        // output as it was.
        auto position = packer.place(g->image.width, g->image.height);
        if (!position) {
            std::fprintf(stderr, "fontgen: glyph U+%04X is wider than the page\n", g->codepoint);
            return 1;
        }
        g->x = position->x;
        g->y = position->y;
    }

    // Valid only once all glyphs are placed, since each placement can make the page taller.
    const int pageHeight = packer.pageHeight();
    // Zeroed pixels are fully transparent, which covers the gaps and the unused end of the page.
    std::vector<uint8_t> page(static_cast<size_t>(options.pageWidth) * pageHeight * 4, 0);
    for (const PlacedGlyph& g : glyphs) {
        for (int row = 0; row < g.image.height; ++row) {
            // Offsets count pixels first, then 4 bytes each: row 2 of a glyph at x 10, y 3 on a
            // page 1024 wide starts at (5 * 1024 + 10) * 4 = 20520. An image of height 0 copies
            // nothing but keeps its char line and advance.
            std::copy_n(&g.image.rgba[static_cast<size_t>(row) * g.image.width * 4], g.image.width * 4,
                        &page[(static_cast<size_t>(g.y + row) * options.pageWidth + g.x) * 4]);
        }
    }

    const std::filesystem::path base(options.outBase);
    if (base.has_parent_path()) std::filesystem::create_directories(base.parent_path());
    // The extensions are appended, not substituted, so a dot in the name survives: "Main.v2" gives
    // "Main.v2.png".
    const std::string pngPath = options.outBase + ".png";
    const std::string fntPath = options.outBase + ".fnt";
    if (!stbi_write_png(pngPath.c_str(), options.pageWidth, pageHeight, 4, page.data(),
                        options.pageWidth * 4)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    if (!writeFnt(fntPath, base.filename().string() + ".png", options, rasterizer, glyphs, pageHeight)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", fntPath.c_str());
        return 1;
    }
    std::printf("fontgen: %zu glyphs, page %dx%d -> %s\n", glyphs.size(), options.pageWidth, pageHeight,
                fntPath.c_str());
    return 0;
}
