#pragma once

#include <functional>

namespace ww {

class Profile;

// The refill offered when a hero is too tired to fight: every hero back to full energy, free for
// the first FREE_REFILL_COUNT refills of an installation ("countFreeRefill" in the user settings,
// read once when the offer is made), else for REFILL_COST_VALUE gems.
//
// One object per offer (the not-enough-energy dialog owns one). The payment comes first and the
// refill is saved in the same group as the payment; an offer refills at most once, so a second
// accept (tapped while the dialog closes) charges nothing.
class EnergyRefill {
public:
    static constexpr const char* COUNT_FREE_REFILL = "countFreeRefill";
    static constexpr int FREE_REFILL_COUNT = 2;
    static constexpr float REFILL_COST_VALUE = 2;
    static constexpr const char* SPEND_SOUND = "spend_money.mp3";
    static constexpr const char* ANALYTICS_CATEGORY = "Energy";
    static constexpr const char* ANALYTICS_ACTION = "PaidRefill";

    // Called when the gems are missing (the currency screen plugs in here); the default logs.
    using CannotPay = std::function<void()>;

    explicit EnergyRefill(Profile& profile);

    void setCannotPay(CannotPay cannotPay) { cannotPay_ = std::move(cannotPay); }

    bool isFreeRefill() const { return free_; }
    // The price shown: 0 gems when free.
    float getPrice() const { return free_ ? 0 : REFILL_COST_VALUE; }
    bool isDone() const { return done_; }

    // Refills (after paying when not free). False when already done or when it cannot be paid; the
    // latter makes the "cannot pay" call and changes nothing.
    bool refill();

private:
    Profile& profile_;
    CannotPay cannotPay_;
    bool free_;
    bool done_ = false;
};

}  // namespace ww
