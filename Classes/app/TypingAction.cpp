/*
 * Shows a label's letters one after another over a time set by the length of the text. create()
 * fixes the duration from the glyph count of its own text, while startWithTarget() takes the
 * number of letters from the label, so the pace per letter holds only when both carry the same
 * text.
 */
#include "app/TypingAction.h"

#include "base/Log.h"
#include "media/Label.h"

namespace ww {

namespace {
// The label stays hidden for the first moments so that a fresh text does not flash in full.
constexpr float kShowLabelAfterProgress = 0.05f;
}  // namespace

TypingAction* TypingAction::create(const std::string& text, float timePerLetter) {
    return engine::makeAutoreleased<TypingAction>(text, timePerLetter);
}

bool TypingAction::init(const std::string& text, float timePerLetter) {
    text_ = text;
    timePerLetter_ = timePerLetter;
    return initWithDuration(static_cast<float>(countGlyphs(text_)) * timePerLetter_);
}

void TypingAction::setPerLetterTime(float timePerLetter) {
    timePerLetter_ = timePerLetter;
    setDuration(static_cast<float>(countGlyphs(text_)) * timePerLetter_);
}

TypingAction* TypingAction::clone() const {
    return create(text_, timePerLetter_);
}

int TypingAction::countGlyphs(const std::string& text) {
    int glyphs = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: the bytes D0 AF count once,
    // for D0.
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++glyphs;
    return glyphs;
}

void TypingAction::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    label_ = engine::Label::asLabel(target);
    // -1 equals no letter count, so the first update() sets the letters even when none is due.
    shownLetters_ = -1;
    if (!WW_CHECK(label_, "TypingAction needs a text label as its target")) return;
    // The letters are the label's children, tagged by their index.
    letterCount_ = static_cast<int>(label_->getStringLength());
    label_->setVisible(false);
    for (engine::Node* letter : label_->getChildren()) letter->setVisible(true);
}

void TypingAction::update(float progress) {
    if (!label_) return;
    if (progress > kShowLabelAfterProgress && !label_->isVisible()) label_->setVisible(true);
    // Rounds down: 10 letters at 0.37 give 3, tags 0 to 2; the last letter waits for progress 1.
    const int shown = static_cast<int>(static_cast<float>(letterCount_) * progress);
    if (shown == shownLetters_) return;
    shownLetters_ = shown;
    for (engine::Node* letter : label_->getChildren()) letter->setVisible(letter->getTag() < shown);
}

void TypingAction::stop() {
    label_ = nullptr;
    engine::ActionInterval::stop();
}

}  // namespace ww
