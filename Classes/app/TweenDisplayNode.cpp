/*
 * Shows a changing number as text. startTween() runs an action that feeds intermediate values to
 * updateTweenAction(), which passes them to updateValue(); there the chosen formatter makes the
 * string and the label receives it. The formatter and label come from setters or from the layout,
 * and without either of them a value is dropped silently.
 */
#include "app/TweenDisplayNode.h"

#include <cmath>

#include "base/Log.h"
#include "base/Variant.h"
#include "media/Label.h"

namespace ww {

TweenDisplayNode* TweenDisplayNode::create() {
    return engine::makeAutoreleased<TweenDisplayNode>();
}

bool TweenDisplayNode::init() {
    if (!Node::init()) return false;
    formatter_ = formatFloat;
    return true;
}

void TweenDisplayNode::startTween(float from, float to, float duration) {
    // Two tweens running at once would both write the label; the tag picks out this display's own,
    // leaving other actions alone.
    stopAllActionsByTag(TWEEN_ACTION_TAG);
    engine::ActionTween* tween = engine::ActionTween::create(duration, TWEEN_KEY, from, to);
    if (!tween) return;
    tween->setTag(TWEEN_ACTION_TAG);
    runAction(tween);
}

void TweenDisplayNode::updateValue(float value) {
    if (!formatter_) return;
    auto* label = dynamic_cast<engine::Label*>(label_.get());
    if (!label) return;
    const std::string text = formatter_(value);
    if (label->getString() != text) label->setString(text);
}

void TweenDisplayNode::updateTweenAction(float value, const std::string& key) {
    if (key == TWEEN_KEY) updateValue(value);
}

std::string TweenDisplayNode::formatFloat(float value) {
    return engine::Variant(value).asString();
}

std::string TweenDisplayNode::formatTimer(float value) {
    // Negated because every ordering comparison with NaN is false: "value <= 0" would let it
    // through.
    if (!(value > 0)) value = 0;  // negatives and NaN
    const float minutes = std::floor(value / 60);
    if (minutes <= 0) return engine::format("%02.1f", static_cast<double>(value));
    // 75.4 rounds to 75, then splits into 1 and 15: "01:15".
    const long seconds = std::lround(value);
    return engine::format("%02ld:%02ld", seconds / 60, seconds % 60);
}

bool TweenDisplayNode::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != LABEL_MEMBER) return false;
    WW_CHECK(dynamic_cast<engine::Label*>(node), "\"%s\" of a tween display is not a text label",
             LABEL_MEMBER);
    setLabel(node);
    return true;
}

bool TweenDisplayNode::onAssignLayoutCustomProperty(engine::Node*, const std::string& name,
                                                    const engine::Variant& value) {
    if (name != FORMATTER_PROPERTY) return false;
    const std::string kind = value.asString();
    if (kind == TIMER_FORMATTER) {
        setFormatter(formatTimer);
    } else {
        // An unknown name is reported and falls back to the float form.
        WW_CHECK(kind == FLOAT_FORMATTER, "unknown tween display formatter \"%s\"", kind.c_str());
        setFormatter(formatFloat);
    }
    return true;
}

}  // namespace ww
