#pragma once

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "units/HealthListener.h"

namespace ww {

class HealthComponent;

// A small health bar over a monster (layout "SimpleStatusBar"), added beside the monster in the
// objects node. It follows the unit, shrinks its "Health" node with the unit's health and goes
// away after the notice that the unit has died, or as soon as the unit has left the field alive.
class SimpleStatusBar : public engine::Node,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutNodeLoadedListener,
                        public HealthListener {
public:
    static constexpr const char* LAYOUT = "SimpleStatusBar";
    static constexpr const char* LAYOUT_CLASS_NAME = "SimpleStatusBar";
    static constexpr const char* HEALTH_MEMBER = "Health";

    // A bar from the layout linked with the unit; null (reported) without the layout.
    static SimpleStatusBar* createAndLinkWithTarget(engine::Node* unit);
    static SimpleStatusBar* create();
    ~SimpleStatusBar() override;

    // Listens to the unit's health (once) and follows it, one level above it.
    void setTarget(engine::Node* unit);
    engine::Node* getHealthNode() const { return health_; }
    float getFullScale() const { return fullScale_; }

    void onHealthChanged(HealthComponent* health, float oldHealth, float newHealth) override;
    void update(float dt) override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void removeSoon();

    engine::Node* health_ = nullptr;  // a child of the layout
    float fullScale_ = 1;
    engine::RefPtr<HealthComponent> target_;
    bool leaving_ = false;
};

}  // namespace ww
