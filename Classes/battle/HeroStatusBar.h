#pragma once

#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
}

namespace ww {

// The hero's panel in the battle's corner: portrait, health and ammunition bars (a bar slides
// out by its anchor as its share falls) and the icons of the effects that hold on the hero.
class HeroStatusBar : public engine::Node,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "HeroStatusBar";
    static constexpr const char* PORTRAIT_MEMBER = "Portret";
    static constexpr const char* HEALTH_MEMBER = "Health";
    static constexpr const char* AMMO_MEMBER = "Ammo";
    static constexpr const char* EFFECTS_MEMBER = "Effects";
    static constexpr const char* PORTRAIT_FRAME_PREFIX = "LayoutImages/Game Scene/";
    static constexpr float EFFECT_SPACING = 7;
    static constexpr float REBUILD_SECONDS = 0.1f;

    static HeroStatusBar* create();

    void setPortret(const std::string& heroName);
    // Shares are kept within [0, 1].
    void setHealth(float share);
    void setAmmo(float share);
    // The share the ammunition bar shows (1 without a bar).
    float getAmmoShare() const;
    // Adds an icon; a positive duration fades it out over that time, then the rest close up.
    void addDurationEffect(engine::Node* icon, float duration);
    void clearEffects();
    // Where the next icon goes, in world space.
    engine::Vec2 getNextEffectPosition() const;
    void rebuildEffectsList();

    engine::Node* getHealthBar() const { return health_; }
    engine::Node* getAmmoBar() const { return ammo_; }
    engine::Node* getEffects() const { return effects_; }
    engine::Sprite* getPortrait() const { return portrait_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    engine::Sprite* portrait_ = nullptr;  // children of the layout
    engine::Node* health_ = nullptr;
    engine::Node* ammo_ = nullptr;
    engine::Node* effects_ = nullptr;
};

}  // namespace ww
