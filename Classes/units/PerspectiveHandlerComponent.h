#pragma once

#include <cstdint>

#include "entity/BaseComponent.h"

namespace ww {

class LinesGeometry;

// Matches a unit's look to its depth on the battlefield: lower on the screen is nearer, so
// larger and drawn in front. Optionally keeps the body's battlefield lines in step with its
// height (the lines come from the node tagged "BattleField").
//
// Registered twice: updated every frame ("PerspectiveHandler") or only when its node enters the
// scene ("PerspectiveHandler_NU"). Both sit on the node as "PerspectiveScale".
//
// Data keys: "UpdateZOrder" (true: drawing order -y), "SizeLines" (-2: the lines are left alone;
// 1, 2 or 3 lines from the current one upwards (3: one below too); -1 all lines, set once).
class PerspectiveHandlerComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "PerspectiveScale";
    // Scale at the bottom of the screen, and its loss up to the top.
    static constexpr float NEAR_SCALE = 1.03f;
    static constexpr float SCALE_RANGE = 0.13f;
    static constexpr int KEEP_LINES = -2;
    static constexpr int ALL_LINES = -1;

    static PerspectiveHandlerComponent* create(bool updateEveryFrame);
    bool init(bool updateEveryFrame);

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    bool shouldScheduleUpdate() const override { return updateEveryFrame_; }
    void update(float dt) override;
    void nodeOnEnter() override;

    void updateScale();
    void updateZOrder();
    void updateCollisionData();
    // One update with the drawing order set whatever the flag says.
    void forceUpdate();

    int getCurrentLine() const { return currentLine_; }
    bool isUpdateZOrder() const { return updateZOrder_; }
    void setUpdateZOrder(bool update) { updateZOrder_ = update; }
    int getSizeInLines() const { return sizeInLines_; }
    // Any size but KEEP_LINES switches line updating on.
    void setSizeInLines(int size);
    bool isUpdateCollisionData() const { return updateCollisionData_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    PerspectiveHandlerComponent() = default;

    void performUpdate(bool forceZOrder);
    std::uint32_t linesMask(int line, const LinesGeometry& geometry);

    int currentLine_ = -1;
    bool updateZOrder_ = true;
    int sizeInLines_ = KEEP_LINES;
    bool updateCollisionData_ = false;
    bool updateEveryFrame_ = true;
    float lastY_ = -1;
    float windowHeight_ = 0;
    float baseScale_ = 1;
    bool hasBaseScale_ = false;
};

}  // namespace ww
