#pragma once

#include "base/Ref.h"
#include "units/BloodComponent.h"
#include "units/HealthComponent.h"

namespace ww {

// The health of one wall part ("Health", like every health). A part never falls: what would take
// it below 1 harms the hero instead (as magical damage, through the hero's own defences). Its
// looks follow the share f = health / MaxHealth (0 when MaxHealth <= 0, at most 1): the picture
// fades from opacity 255 to 100, the crack darkens from white through yellow and orange to red,
// and the heal button shows below 90 %.
class WallHealth : public HealthComponent {
public:
    static constexpr float DEFAULT_MAX_HEALTH = 1000;
    static constexpr int MIN_OPACITY = 100;
    static constexpr int MAX_OPACITY = 255;
    static constexpr float HEAL_BUTTON_SHARE = 0.9f;
    static constexpr float BUTTON_SHOW_SECONDS = 0.55f;
    static constexpr float BUTTON_HIDE_SECONDS = 0.2f;
    static constexpr int BUTTON_ACTION_TAG = 4417;

    static WallHealth* create(float maxHealth = DEFAULT_MAX_HEALTH);
    ~WallHealth() override;

    // The hero that takes what the part cannot (retained).
    void connectWith(HealthComponent* hero);
    HealthComponent* getHeroHealth() const { return hero_.get(); }
    // Starts the button shrunk and hidden.
    void setHealButton(engine::Node* button);
    engine::Node* getHealButton() const { return healButton_.get(); }
    void setWallRenderer(engine::Node* renderer);
    void setCrack(engine::Node* crack);
    void updateColorAndOpacity();
    // The share the looks follow, in [0, 1].
    float getHealthShare() const;
    // Whether the heal button is meant to be shown (it may still be shrinking or growing).
    bool isHealButtonWanted() const { return buttonWanted_; }

    void setHealth(float value) override;
    void onEnter() override;

protected:
    bool init(float maxHealth);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    WallHealth() = default;

    void onResistanceChanged(float resistance);
    void updateHealButton(float share);

    engine::RefPtr<HealthComponent> hero_;
    engine::RefPtr<engine::Node> wallRenderer_;
    engine::RefPtr<engine::Node> crack_;
    engine::RefPtr<engine::Node> healButton_;
    bool buttonWanted_ = false;
};

}  // namespace ww
