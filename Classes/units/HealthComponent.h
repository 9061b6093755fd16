#pragma once

#include <string>
#include <vector>

#include "combat/DamageType.h"
#include "entity/BaseComponent.h"
#include "entity/ListenersHolder.h"
#include "units/AnimationListener.h"
#include "units/HealthListener.h"

namespace ww {

class BloodComponent;

// A unit's hit points. Takes damage (dodge, armour, resistance; every hit that lands costs at
// least 1), heals, flashes the unit red, shows worse skins as health drops and starts the death
// when health reaches 0.
//
// Attributes: "MaxHealth" (min 0; a change rescales health), "Armor" (min 0), "Resistance"
// (percent, max 100), "IgnoreDamageChance" (max 1), "HealMultiplier", "HealthLimit" (health is
// capped at MaxHealth x HealthLimit).
// Data keys: "MaxHealth" (0), "Armor" (0), "Resistance" (0), "Skins" (from most damaged to
// intact), "UnitTypes" (read by damage bonuses), "TintOnHarm" (true).
//
// Listeners are called in the order they were added, over a snapshot (one may remove itself or
// others). Dying is started once; the death runs 0.01 s later as an action on the unit, so it
// goes with the unit.
class HealthComponent : public BaseComponent,
                        public AnimationListener,
                        public ListenersHolder<HealthListener> {
public:
    static constexpr const char* COMPONENT_NAME = "Health";
    static constexpr float REGISTRY_MAX_HEALTH = 100;
    static constexpr int TINT_ACTION_TAG = 8583;
    static constexpr float TINT_SECONDS = 0.07f;
    static constexpr float DIE_DELAY = 0.01f;
    static constexpr const char* SKIN_CHANGE_ANIMATION_PREFIX = "Damage_";

    static HealthComponent* create(float maxHealth = REGISTRY_MAX_HEALTH);
    ~HealthComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onEnter() override;
    void onRemove() override;

    // The damage taken: 0 when the hit is dodged.
    float harm(DamageType type, float amount);
    // The amount healed (after the heal multiplier).
    float heal(float amount);
    virtual void setHealth(float value);
    float getHealth() const { return health_; }
    bool isDead() const { return health_ <= 0; }
    bool isDying() const { return dying_; }

    float getMaxHealth() const;
    float getArmor() const;
    float getResistance() const;
    // There is one resistance for every damage type.
    void setResistance(DamageType type, float percent);

    const std::vector<std::string>& getUnitTypes() const { return unitTypes_; }
    bool hasUnitType(const std::string& type) const;
    void addSkin(const std::string& name);
    const std::vector<std::string>& getSkins() const { return skins_; }
    int getSkinIndex() const { return skinIndex_; }
    // Shows the skin for the current health; getting worse plays "Damage_<n>" first when the
    // skeleton has it.
    void updateSkin();
    // Once: the owner's death 0.01 s later.
    void die();

    void setTintOnHarm(bool tint) { tintOnHarm_ = tint; }
    BloodComponent* getBloodComponent() const { return blood_; }

    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

protected:
    // Subclasses (a wall part's health) are made through makeAutoreleased like this class.
    HealthComponent() = default;
    bool init(float maxHealth);
    void didAddListener(HealthListener* listener) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    void onMaxHealthChanged(float oldValue, float newValue);
    void tint(float amount);
    void forgetPendingSkin();

    engine::RefPtr<BloodComponent> blood_;
    std::vector<std::string> unitTypes_;
    Attribute* healthLimit_ = nullptr;
    Attribute* maxHealth_ = nullptr;
    Attribute* armor_ = nullptr;
    Attribute* resistance_ = nullptr;
    Attribute* healMultiplier_ = nullptr;
    Attribute* ignoreDamageChance_ = nullptr;
    float health_ = 0;
    int skinIndex_ = -1;
    std::vector<std::string> skins_;
    bool tintOnHarm_ = true;
    bool dying_ = false;
    bool rescaling_ = true;  // off while setup sets the maximum and the health itself
    // The skin shown when the running transition animation ends.
    std::string pendingSkin_;
    std::string pendingAnimation_;
};

}  // namespace ww
