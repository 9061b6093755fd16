#pragma once

#include <string>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class ProgressTimer;
}

namespace ww {

// The small gauge of one hero's energy (layout class "EnergyBar"): its "Bar" member, a progress
// bar, shows energy / maximum. It syncs when the hero is set, every SYNC_INTERVAL seconds after
// that (a repeating action on the bar itself, so it ends with the node) and when it enters the
// scene.
class EnergyBar : public engine::Node, public engine::LayoutMemberAssigner {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "EnergyBar";
    static constexpr const char* BAR_MEMBER = "Bar";
    static constexpr float SYNC_INTERVAL = 2;
    static constexpr int SYNC_ACTION_TAG = 0x6e72;

    static EnergyBar* create();
    bool init() override;

    void setTrackHero(const std::string& hero);
    const std::string& getTrackHero() const { return hero_; }
    // Shows the tracked hero's current fraction (nothing without a hero or a bar).
    void sync();

    void setBar(engine::ProgressTimer* bar);
    engine::ProgressTimer* getBar() const { return bar_.get(); }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    std::string hero_;
    engine::RefPtr<engine::ProgressTimer> bar_;
};

}  // namespace ww
