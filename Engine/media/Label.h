#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "media/BMFontConfiguration.h"
#include "scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

enum class TextHAlignment { Left, Center, Right };

// A text label drawn with a bitmap font (".fnt").
//
// Every code point of the UTF-8 text is one glyph and one child Sprite whose tag is its index
// (0..getStringLength()-1); spaces, newlines and characters the font lacks are children too, with
// an empty texture rect, so that tag i is always the i-th character (a typing effect reveals
// letters by toggling children by tag). Glyph sprites are reused when the text changes.
//
// Units: the label's space is points, font pixels divided by the content scale factor. With a
// maximum line width (> 0) lines wrap at word boundaries (a single word longer than the line is
// cut between letters); "\n" always breaks. The content size is the widest line by the number of
// lines × the line height; lines are aligned inside that width. Colour and opacity cascade to
// the glyphs. Layout happens at once in every setter.
class Label : public Node {
public:
    static Label* create(const std::string& fntFile, const std::string& text,
                         TextHAlignment alignment = TextHAlignment::Left, float maxLineWidth = 0) {
        return makeAutoreleased<Label>(fntFile, text, alignment, maxLineWidth);
    }
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left, float maxLineWidth = 0) {
        return create(fntFile, text, alignment, maxLineWidth);
    }
    // A label from an already parsed font whose pages are given (tests, generated fonts).
    static Label* createWithConfiguration(BMFontConfiguration* configuration,
                                          const std::vector<Texture2D*>& pages, const std::string& text);
    // Whether the node is a text label (several widgets accept any node and check).
    static bool isLabel(const Node* node) { return dynamic_cast<const Label*>(node) != nullptr; }
    static Label* asLabel(Node* node) { return dynamic_cast<Label*>(node); }

    Label();
    ~Label() override;
    bool init(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
              float maxLineWidth);
    bool init(BMFontConfiguration* configuration, const std::vector<Texture2D*>& pages,
              const std::string& text);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of glyphs (code points), not bytes.
    int getStringLength() const { return static_cast<int>(codepoints_.size()); }
    // The glyph sprite of character `index`, or nullptr when out of range.
    Sprite* getLetter(int index) const;

    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    // The font's line height in the label's units.
    float getLineHeight() const;
    int getLineCount() const { return static_cast<int>(lines_.size()); }
    const std::string& getFntFile() const { return fntFile_; }
    BMFontConfiguration* getConfiguration() const { return configuration_.get(); }

private:
    struct Line {
        int first = 0, last = -1;  // glyph indices, inclusive
        float width = 0;           // without trailing spaces
    };
    void decodeText();
    void breakLines(float pointsPerPixel);
    void placeGlyphs(float pointsPerPixel);
    Sprite* glyphSprite(int index);

    std::string fntFile_;
    RefPtr<BMFontConfiguration> configuration_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::string text_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    float maxLineWidth_ = 0;

    std::vector<uint32_t> codepoints_;
    std::vector<const BMFontGlyphDef*> glyphs_;
    std::vector<float> penX_;  // per glyph, within its line, points
    std::vector<Line> lines_;
    std::vector<RefPtr<Sprite>> sprites_;  // index i shows glyph i; extra ones are kept for reuse
    int attachedSprites_ = 0;              // sprites_[0..attachedSprites_) are children
};

}  // namespace engine
