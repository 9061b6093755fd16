/*
 * Answers the phone shell's questions about energy and daily reward times by passing them on to
 * the game's objects. The two energy answers go through the current profile, and the reward answer
 * asks the treasures dialog directly.
 */
#include "progression/NotificationSchedulerEntryPoints.h"

#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "progression/TreasuresDialog.h"

namespace {

ww::EnergyHandler* energy() {
    // Loads the profile when the shell asks before the game did.
    return ww::Profile::getInstance()->getEnergyHandler();
}

}  // namespace

extern "C" {

float Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getFullRestoreRemainingTime(void*,
                                                                                                  void*) {
    ww::EnergyHandler* handler = energy();
    // Without a handler there is nothing to wait for, so the answer is 0.
    return handler ? handler->getFullRestoreRemainingTime() : 0.0f;
}

float Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getOneEnergyRestoreDuration(void*,
                                                                                                  void*) {
    ww::EnergyHandler* handler = energy();
    // Without a handler the general restore duration stands in, so the shell does not get 0 here.
    return handler ? handler->getOneEnergyRestoreTime()
                   : static_cast<float>(ww::getOneEnergyRestoreDuration());
}

float Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getDailyRewardRemainingTime(void*,
                                                                                                  void*) {
    return static_cast<float>(ww::TreasuresDialog::getTimeBeforeNextShow());
}
}
