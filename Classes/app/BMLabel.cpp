/*
 * Keeps the scale that callers set apart from the scale that is drawn, which is the design scale
 * times the content scale factor times the text factor. The text factor stays 1 until the layout
 * assigns a line width, and every later scale setter then uses it too.
 */
#include "app/BMLabel.h"

#include "app/TextSize.h"

#include "scene/Director.h"

namespace ww {

BMLabel* BMLabel::create() {
    return engine::makeAutoreleased<BMLabel>();
}

BMLabel* BMLabel::create(const std::string& fntFile, const std::string& text) {
    BMLabel* label = create();
    if (!label->init(fntFile, text, engine::TextHAlignment::Left, 0)) return nullptr;
    // The design scale is 1 already; the call is there to multiply the content scale factor into
    // the drawn scale.
    label->setScale(1.0f);
    return label;
}

float BMLabel::contentScaleFactor() {
    return engine::Director::getInstance().getContentScaleFactor();
}

void BMLabel::setScale(float scale) {
    designScaleX_ = designScaleY_ = designScaleZ_ = scale;
    Label::setScale(scale * contentScaleFactor() * textFactor_);
}

void BMLabel::setScaleX(float scaleX) {
    designScaleX_ = scaleX;
    Label::setScaleX(scaleX * contentScaleFactor() * textFactor_);
}

void BMLabel::setScaleY(float scaleY) {
    designScaleY_ = scaleY;
    Label::setScaleY(scaleY * contentScaleFactor() * textFactor_);
}

void BMLabel::setScaleZ(float scaleZ) {
    designScaleZ_ = scaleZ;
}

void BMLabel::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

bool BMLabel::onAssignLayoutCustomProperty(engine::Node*, const std::string& name,
                                           const engine::Variant& value) {
    if (name == LINE_WIDTH_PROPERTY) {
        // A wrapping label is body text: it follows the text size, whatever scale came before.
        textFactor_ = TextSize::getFactor();
        // The wrap width is measured before scaling. With a factor of 1.25, a "LineWidth" of 500
        // wraps at 400, and drawing 1.25 times larger brings it back to 500.
        setMaxLineWidth(static_cast<float>(value.asInt()) / textFactor_);
        // The base setters are called directly to redraw with the new factor while the design
        // scales stay as they were set.
        Label::setScaleX(designScaleX_ * contentScaleFactor() * textFactor_);
        Label::setScaleY(designScaleY_ * contentScaleFactor() * textFactor_);
        return true;
    }
    if (name == ALIGNMENT_PROPERTY) {
        // Any other value is accepted as handled but leaves the alignment unchanged.
        if (value.asString() == CENTER_ALIGNMENT) setAlignment(engine::TextHAlignment::Center);
        return true;
    }
    return false;
}

}  // namespace ww
