/*
 * Carries out one refill offer. The constructor settles whether it is free; refill then grants the
 * energy and sets done_ only afterwards, so a refusal leaves the offer open for another try.
 */
#include "progression/EnergyRefill.h"

#include "app/AudioHandler.h"
#include "base/Log.h"
#include "bridges/AnalyticsService.h"
#include "progression/Cost.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"

namespace ww {

EnergyRefill::EnergyRefill(Profile& profile)
    : profile_(profile),
      cannotPay_([] { engine::Log::info("Energy: not enough gems to refill (no currency screen to open)"); }),
      free_(profile.getUserSetting(COUNT_FREE_REFILL, 0).asInt() < FREE_REFILL_COUNT) {}

bool EnergyRefill::refill() {
    if (done_) return false;
    EnergyHandler* energy = profile_.getEnergyHandler();
    if (!WW_CHECK(energy, "no energy to refill")) return false;

    if (free_) {
        // The count is read again here, not taken from the constructor, so a refill used through
        // another offer meanwhile is still counted.
        profile_.saveTogether([&] {
            energy->refillEnergyForAll();
            const int used = profile_.getUserSetting(COUNT_FREE_REFILL, 0).asInt();
            profile_.setUserSetting(COUNT_FREE_REFILL, used + 1);
        });
        done_ = true;
        return true;
    }

    engine::RefPtr<Cost> price(Cost::create(Profile::CURRENCY_GEMS, REFILL_COST_VALUE));
    // This check exists to make the "cannot pay" call. Inside the group spend checks again, and
    // its result alone decides whether energy is given, hence paid.
    if (!price->hasEnoughMoney()) {
        if (cannotPay_) cannotPay_();
        return false;
    }
    bool paid = false;
    profile_.saveTogether([&] {
        paid = price->spend();
        if (paid) energy->refillEnergyForAll();
    });
    if (!paid) return false;
    done_ = true;
    if (AudioHandler* audio = AudioHandler::getInstance()) audio->playEffect(SPEND_SOUND);
    AnalyticsService::getInstance().sendEvent(ANALYTICS_CATEGORY, ANALYTICS_ACTION, Profile::CURRENCY_GEMS,
                                              static_cast<long>(REFILL_COST_VALUE));
    return true;
}

}  // namespace ww
