#pragma once

#include <functional>

#include "app/MenuButton.h"

namespace ww {

// The battle's fast-forward button: each press moves the speed on, 1x -> 2x -> 3x -> 1x, shows
// it as the title and keeps it in the user settings ("BattleSpeed") for the next battle. The
// button only chooses; the battle scene applies the speed while the battle runs (as the
// director's ticks per frame) and drops to 1x while paused and after the end.
class SpeedButton : public MenuButton {
public:
    using SpeedListener = std::function<void(int speed)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "SpeedButton";
    static constexpr const char* SPEED_KEY = "BattleSpeed";
    static constexpr int MIN_SPEED = 1;
    static constexpr int MAX_SPEED = 3;

    static SpeedButton* create();
    bool init() override;

    // The stored speed, clamped to MIN_SPEED .. MAX_SPEED (a damaged value gives a valid one).
    static int getStoredSpeed();
    int getSpeed() const { return speed_; }
    // Clamps, stores, updates the title and tells the listener.
    void setSpeed(int speed);
    void cycleSpeed();
    void setSpeedListener(SpeedListener listener) { listener_ = std::move(listener); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    void showSpeed();

    int speed_ = MIN_SPEED;
    SpeedListener listener_;
};

}  // namespace ww
