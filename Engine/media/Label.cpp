/*
 * Lays out text as child sprites in three stages that must run in order. decodeText turns the
 * UTF-8 string into code points and glyphs, breakLines derives lines and pen positions from those,
 * and placeGlyphs sets the content size and positions the sprites. Each setter enters the chain at
 * the first stage its value affects: a new string runs all three, a new alignment only the last.
 * Sprites live in a pool that keeps its high-water size, and its attached part is a prefix
 * matching the text.
 */
#include "media/Label.h"

#include <algorithm>

#include "base/Log.h"
#include "media/Sprite.h"
#include "media/Texture2D.h"
#include "media/TextureCache.h"
#include "scene/Director.h"

namespace engine {

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool isBreakingSpace(uint32_t codepoint) {
    return codepoint == ' ' || codepoint == '\t';
}

// Appends the code points of UTF-8 text; each malformed byte becomes one U+FFFD.
void decodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 0xE, so three bytes. A
        // stray continuation byte such as 0x80 fits no pattern and gets 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // Keeps the lead byte's payload bits; each continuation byte then adds six. E2 82 AC goes
        // 0x2, 0x82, 0x20AC.
        uint32_t codepoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        // A sequence cut off by the end of the text is malformed, and this check keeps the loop
        // below inside the string.
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                codepoint = (codepoint << 6) | (bytes[i + k] & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacementCharacter);
            // Skips one byte, not the claimed length, so a good character after the damage
            // survives: E2 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += static_cast<std::size_t>(length);
    }
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithConfiguration(BMFontConfiguration* configuration,
                                      const std::vector<Texture2D*>& pages, const std::string& text) {
    return makeAutoreleased<Label>(configuration, pages, text);
}

bool Label::init(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                 float maxLineWidth) {
    BMFontConfiguration* configuration = BMFontConfiguration::create(fntFile);
    if (!configuration) return false;  // already reported
    std::vector<Texture2D*> pages;
    for (const std::string& page : configuration->getPageFiles()) {
        Texture2D* texture = TextureCache::getInstance().addImage(page);
        if (!WW_CHECK(texture, "%s: page %s cannot be loaded", fntFile.c_str(), page.c_str())) return false;
        pages.push_back(texture);
    }
    // Stored before the shared init, because its decodeText call already lays the text out with
    // the alignment and width.
    fntFile_ = fntFile;
    alignment_ = alignment;
    maxLineWidth_ = std::max(0.f, maxLineWidth);
    return init(configuration, pages, text);
}

bool Label::init(BMFontConfiguration* configuration, const std::vector<Texture2D*>& pages,
                 const std::string& text) {
    if (!WW_CHECK(configuration, "label without a font")) return false;
    if (!WW_CHECK(pages.size() >= configuration->getPageFiles().size(), "label font without its pages"))
        return false;
    for (Texture2D* page : pages) {
        if (!WW_CHECK(page, "label font page missing")) return false;
    }
    configuration_ = configuration;
    pages_.assign(pages.begin(), pages.end());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    text_ = text;
    decodeText();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    decodeText();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.f, width);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    // Glyphs don't depend on the width, so layout restarts at line breaking; placeGlyphs must
    // follow, as it reads the lines and pen positions.
    const float pointsPerPixel = 1.0f / Director::getInstance().getContentScaleFactor();
    breakLines(pointsPerPixel);
    placeGlyphs(pointsPerPixel);
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    placeGlyphs(1.0f / Director::getInstance().getContentScaleFactor());
}

float Label::getLineHeight() const {
    return configuration_->getLineHeight() / Director::getInstance().getContentScaleFactor();
}

Sprite* Label::getLetter(int index) const {
    // The bound is the text length, not the pool size, since the pool may hold sprites left from a
    // longer text.
    return index >= 0 && index < getStringLength() ? sprites_[static_cast<std::size_t>(index)].get()
                                                   : nullptr;
}

void Label::decodeText() {
    codepoints_.clear();
    decodeUtf8(text_, codepoints_);
    // Stays parallel to codepoints_. A null entry counts as a character with no advance and
    // nothing to draw.
    glyphs_.resize(codepoints_.size());
    for (std::size_t i = 0; i < codepoints_.size(); ++i)
        glyphs_[i] = configuration_->getGlyph(codepoints_[i]);
    const float pointsPerPixel = 1.0f / Director::getInstance().getContentScaleFactor();
    breakLines(pointsPerPixel);
    placeGlyphs(pointsPerPixel);
}

// Greedy single pass that goes back on a wrap. With advances of 10 and a limit of 45, "ab cde"
// puts c at 30, but d would end at 50; the line closes after the space with width 20, and c is
// placed again at 0.
void Label::breakLines(float pointsPerPixel) {
    const int count = getStringLength();
    lines_.clear();
    penX_.assign(static_cast<std::size_t>(count), 0.f);
    const bool kerning = configuration_->hasKerning();
    auto advanceOf = [&](int i) { return glyphs_[i] ? glyphs_[i]->xAdvance * pointsPerPixel : 0.f; };

    int lineStart = 0;
    int lastSpace = -1;
    float pen = 0;
    auto finishLine = [&](int last) {
        Line line{lineStart, last, 0};
        for (int k = lineStart; k <= last; ++k) {
            if (codepoints_[k] != '\n' && !isBreakingSpace(codepoints_[k])) {
                line.width = std::max(line.width, penX_[k] + advanceOf(k));
            }
        }
        lines_.push_back(line);
        lineStart = last + 1;
        lastSpace = -1;
        pen = 0;
    };

    int i = 0;
    while (i < count) {
        const uint32_t codepoint = codepoints_[i];
        // The newline is the last glyph of the line it ends, so each index belongs to exactly one
        // line and gets its sprite.
        if (codepoint == '\n') {
            penX_[i] = pen;
            finishLine(i);
            ++i;
            continue;
        }
        // The first character of a line isn't kerned, since its predecessor is on the line above.
        const float kern = kerning && i > lineStart
                               ? configuration_->getKerning(codepoints_[i - 1], codepoint) * pointsPerPixel
                               : 0.f;
        const float x = pen + kern;
        const float advance = advanceOf(i);
        // Requiring i > lineStart gives every line at least one character even when the limit is
        // narrower than it; otherwise the loop would close empty lines forever. Spaces never wrap
        // and may hang past the limit.
        if (maxLineWidth_ > 0 && i > lineStart && !isBreakingSpace(codepoint) &&
            x + advance > maxLineWidth_) {
            // Wrap after the last space of the line, or before this letter when the word fills it.
            const int next = lastSpace >= lineStart ? lastSpace + 1 : i;
            finishLine(next - 1);
            i = next;
            continue;
        }
        penX_[i] = x;
        pen = x + advance;
        if (isBreakingSpace(codepoint)) lastSpace = i;
        ++i;
    }
    // A trailing newline opens one more, empty line (last is first - 1), so "a\n" counts two.
    // Empty text has no lines and a zero content size.
    if (lineStart < count || (count > 0 && codepoints_[count - 1] == '\n')) finishLine(count - 1);
}

// Must be called with indices rising from 0, as placeGlyphs does: a missing sprite is appended at
// the end, and attachedSprites_ assumes all lower ones are attached.
Sprite* Label::glyphSprite(int index) {
    if (static_cast<std::size_t>(index) >= sprites_.size()) sprites_.emplace_back(Sprite::create());
    Sprite* sprite = sprites_[static_cast<std::size_t>(index)].get();
    if (index >= attachedSprites_) {
        addChild(sprite, 0, index);
        attachedSprites_ = index + 1;
    }
    return sprite;
}

void Label::placeGlyphs(float pointsPerPixel) {
    const float lineHeight = configuration_->getLineHeight() * pointsPerPixel;
    const float base = configuration_->getBase() * pointsPerPixel;
    float width = 0;
    for (const Line& line : lines_) width = std::max(width, line.width);
    const float height = lineHeight * static_cast<float>(lines_.size());
    setContentSize(Size(width, height));

    for (std::size_t lineIndex = 0; lineIndex < lines_.size(); ++lineIndex) {
        const Line& line = lines_[lineIndex];
        // Y points up, so the first line hangs from the full height: three lines of 20 have their
        // tops at 60, 40 and 20.
        const float top = height - lineHeight * static_cast<float>(lineIndex);
        const float indent = alignment_ == TextHAlignment::Left     ? 0.f
                             : alignment_ == TextHAlignment::Center ? (width - line.width) * 0.5f
                                                                    : width - line.width;
        for (int k = line.first; k <= line.last; ++k) {
            Sprite* sprite = glyphSprite(k);
            const BMFontGlyphDef* glyph = glyphs_[k];
            const float x = indent + penX_[k];
            if (glyph && glyph->rect.size.width > 0 && glyph->rect.size.height > 0 &&
                static_cast<std::size_t>(glyph->page) < pages_.size()) {
                const Rect rect(glyph->rect.origin * pointsPerPixel, glyph->rect.size * pointsPerPixel);
                sprite->setTexture(pages_[static_cast<std::size_t>(glyph->page)].get());
                sprite->setTextureRect(rect);
                // The offsets lead from pen and line top to the glyph's top-left corner; half the
                // size moves on to its centre.
                sprite->setPosition(x + glyph->xOffset * pointsPerPixel + rect.size.width * 0.5f,
                                    top - glyph->yOffset * pointsPerPixel - rect.size.height * 0.5f);
            } else {
                // Clears the rect so that a reused sprite stops showing its former letter.
                sprite->setTextureRect(Rect());
                sprite->setPosition(x, top - base);
            }
            // A reused sprite may have been hidden by a caller, so every layout shows all letters
            // again.
            sprite->setVisible(true);
        }
    }

    // Letters beyond the text leave the label but stay in the pool.
    const int count = getStringLength();
    // Detaching from the end keeps the attached sprites a prefix of the pool, which glyphSprite
    // relies on.
    while (attachedSprites_ > count) {
        --attachedSprites_;
        removeChild(sprites_[static_cast<std::size_t>(attachedSprites_)].get(), true);
    }
}

}  // namespace engine
