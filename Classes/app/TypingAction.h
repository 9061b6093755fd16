#pragma once

#include <string>

#include "actions/Action.h"

namespace engine {
class Label;
}

namespace ww {

// Reveals a text label letter by letter. Time is counted per glyph (code point), so Cyrillic
// text, two bytes a letter, types at the same pace as Latin text. The target must be a label.
class TypingAction : public engine::ActionInterval {
public:
    static TypingAction* create(const std::string& text, float timePerLetter);
    bool init(const std::string& text, float timePerLetter);

    // Recomputes the duration for the stored text.
    void setPerLetterTime(float timePerLetter);
    float getPerLetterTime() const { return timePerLetter_; }
    const std::string& getText() const { return text_; }

    TypingAction* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float progress) override;
    void stop() override;

    // Glyphs in UTF-8 text: bytes that start a code point.
    static int countGlyphs(const std::string& text);

private:
    std::string text_;
    float timePerLetter_ = 0;
    engine::Label* label_ = nullptr;  // the target, while running
    int letterCount_ = 0;
    int shownLetters_ = -1;
};

}  // namespace ww
