#pragma once

#include "app/EventSubscription.h"
#include "app/MoneyNode.h"
#include "layout/LayoutInterfaces.h"

namespace ww {

// A money display bound to the profile's amount of its "Currency": it counts to every change
// while it is in the running scene, and shows the amount unanimated on entering it. With
// auto-visibility it stays hidden and flashes (FLASH_ACTION_TAG) when the amount changes by
// CHANGE_THRESHOLD or more. Opacity cascades to the icon and the label.
class ProfileMoneyNode : public MoneyNode, public engine::LayoutCustomPropertyAssigner {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "ProfileMoneyNode";
    static constexpr const char* CURRENCY_PROPERTY = "Currency";
    static constexpr const char* AUTO_VISIBILITY_PROPERTY = "AutoVisibility";
    static constexpr int FLASH_ACTION_TAG = 1111;
    static constexpr float FLASH_IN_SECONDS = 0.15f;
    static constexpr float FLASH_HOLD_SECONDS = 0.8f;
    static constexpr float FLASH_OUT_SECONDS = 0.7f;
    static constexpr float CHANGE_THRESHOLD = 0.0001f;

    static ProfileMoneyNode* create();
    bool init() override;

    // Listens to currency changes (an earlier listening of this node ends first).
    void registerAsCurrencyObserver();
    void setAutoVisibility(bool on);
    bool getAutoVisibility() const { return autoVisibility_; }
    void showForAWhile();
    void onCurrencyCountChanged();

    void onEnter() override;
    void onExit() override;
    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;

private:
    float profileAmount() const;

    bool autoVisibility_ = false;
    EventSubscription currencyChanges_;
};

}  // namespace ww
