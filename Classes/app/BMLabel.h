#pragma once

#include "layout/LayoutInterfaces.h"
#include "media/Label.h"

namespace ww {

// A bitmap-font label whose scales are design units: every scale setter multiplies by the content
// scale factor before applying it, and the getters answer what was set, so code (and actions)
// that read a scale and set it again never multiply the factor twice. The layout may give
// "LineWidth" (wrap width) and "Alignment" ("Center" centres the lines) as custom properties.
// A label with "LineWidth" is body text and follows TextSize: its drawn scale grows by the factor
// and its wrap width shrinks by it; the getters still answer the design scale.
class BMLabel : public engine::Label, public engine::LayoutCustomPropertyAssigner {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "BMLabel";
    static constexpr const char* LINE_WIDTH_PROPERTY = "LineWidth";
    static constexpr const char* ALIGNMENT_PROPERTY = "Alignment";
    static constexpr const char* CENTER_ALIGNMENT = "Center";

    // Without a font: the layout reader gives it one ("Font").
    static BMLabel* create();
    static BMLabel* create(const std::string& fntFile, const std::string& text);

    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    // Kept for layouts that give a depth scale; a flat label draws nothing with it.
    void setScaleZ(float scaleZ);
    void setScale(float scaleX, float scaleY);
    float getScale() const override { return designScaleX_; }
    float getScaleX() const override { return designScaleX_; }
    float getScaleY() const override { return designScaleY_; }
    float getScaleZ() const { return designScaleZ_; }

    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;

private:
    static float contentScaleFactor();

    float designScaleX_ = 1;
    float designScaleY_ = 1;
    float designScaleZ_ = 1;
    float textFactor_ = 1;  // the text size factor of a wrapping label, 1 otherwise
};

}  // namespace ww
