#pragma once

#include <string>

#include "entity/BaseComponent.h"
#include "entity/Prefab.h"

namespace ww {

// Blood of a hurt unit: stains left on the ground (under the node tagged "GroundEffects"),
// splashes over the screen and the splatter prefab that bullets put at the hit.
//
// Data keys: "Trail" (sprite frame, "BloodyTrail/0"; "NONE" disables it), "HitSplatter" (a prefab,
// absent), "ScreenSplatter" (sprite frame, "": none).
class BloodComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Blood";
    static constexpr const char* DEFAULT_TRAIL = "BloodyTrail/0";
    static constexpr const char* NO_TRAIL = "NONE";
    static constexpr float TRAIL_CHANCE = 0.35f;
    static constexpr float TRAIL_FADE_SECONDS = 120;
    static constexpr float SCREEN_SPLASH_CHANCE = 0.125f;
    static constexpr float SECOND_SPLASH_CHANCE = 0.25f;

    static BloodComponent* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;

    // A screen splash maybe, and with a 35 % chance a stain on the ground.
    void bleed();
    void requestScreenBlood();
    // A new node of the hit splatter prefab, or nullptr without one.
    engine::Node* createBloodSplatter() const;

    void setHitSplatterPrefab(Prefab* prefab) { hitSplatter_ = prefab; }
    const std::string& getHitTrailName() const { return trail_; }
    void setHitTrailName(const std::string& frame) { trail_ = frame; }
    const std::string& getScreenSplatter() const { return screenSplatter_; }
    void setScreenSplatter(const std::string& frame) { screenSplatter_ = frame; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    BloodComponent() = default;

    void leaveTrail();
    void splashScreen(int index);

    std::string trail_ = DEFAULT_TRAIL;
    std::string screenSplatter_;
    engine::RefPtr<Prefab> hitSplatter_;
};

}  // namespace ww
