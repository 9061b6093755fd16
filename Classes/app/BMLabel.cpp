#include "app/BMLabel.h"

#include "scene/Director.h"

namespace ww {

BMLabel* BMLabel::create() {
    return engine::makeAutoreleased<BMLabel>();
}

BMLabel* BMLabel::create(const std::string& fntFile, const std::string& text) {
    BMLabel* label = create();
    if (!label->init(fntFile, text, engine::TextHAlignment::Left, 0)) return nullptr;
    label->setScale(1.0f);
    return label;
}

float BMLabel::contentScaleFactor() {
    return engine::Director::getInstance().getContentScaleFactor();
}

void BMLabel::setScale(float scale) {
    designScaleX_ = designScaleY_ = designScaleZ_ = scale;
    Label::setScale(scale * contentScaleFactor());
}

void BMLabel::setScaleX(float scaleX) {
    designScaleX_ = scaleX;
    Label::setScaleX(scaleX * contentScaleFactor());
}

void BMLabel::setScaleY(float scaleY) {
    designScaleY_ = scaleY;
    Label::setScaleY(scaleY * contentScaleFactor());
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
        setMaxLineWidth(static_cast<float>(value.asInt()));
        return true;
    }
    if (name == ALIGNMENT_PROPERTY) {
        if (value.asString() == CENTER_ALIGNMENT) setAlignment(engine::TextHAlignment::Center);
        return true;
    }
    return false;
}

}  // namespace ww
