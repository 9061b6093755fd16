#pragma once

#include <functional>
#include <string>

#include "actions/ActionTween.h"
#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace ww {

// A value shown in its "Label" member and animated with startTween: the battle countdown, counters.
// The layout picks the text form with the custom property "Formatter": "Float" (the default) or
// "Timer" (minutes and seconds, tenths under a minute).
class TweenDisplayNode : public engine::Node,
                         public engine::ActionTweenDelegate,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutCustomPropertyAssigner {
public:
    using Formatter = std::function<std::string(float)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "TweenDisplay";
    static constexpr const char* LABEL_MEMBER = "Label";
    static constexpr const char* FORMATTER_PROPERTY = "Formatter";
    static constexpr const char* FLOAT_FORMATTER = "Float";
    static constexpr const char* TIMER_FORMATTER = "Timer";
    static constexpr const char* TWEEN_KEY = "Key";
    static constexpr int TWEEN_ACTION_TAG = 0x7e3d;

    static TweenDisplayNode* create();
    bool init() override;

    // Animates the shown value from `from` to `to` over `duration` seconds, replacing an earlier
    // tween of this display.
    void startTween(float from, float to, float duration);
    // Shows `value` through the formatter (the label's text changes only when the text differs).
    void updateValue(float value);

    void setFormatter(Formatter formatter) { formatter_ = std::move(formatter); }
    // The label need not be a text label; another node is kept and never written to.
    void setLabel(engine::Node* label) { label_ = label; }
    engine::Node* getLabel() const { return label_.get(); }

    static std::string formatFloat(float value);
    // Under a minute "%02.1f" of the seconds (9.5 -> "9.5"); from a minute on "mm:ss" of the whole
    // seconds, rounded before splitting (119.6 -> "02:00"). Negative values show as 0.
    static std::string formatTimer(float value);

    void updateTweenAction(float value, const std::string& key) override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;

private:
    Formatter formatter_;
    engine::RefPtr<engine::Node> label_;
};

}  // namespace ww
