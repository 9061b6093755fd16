/*
 * Writes each advert request to the log with its arguments and keeps no state, so the calls may
 * come in any order.
 */
#include "bridges/DesktopAdvertisingService.h"

#include "base/Log.h"

namespace ww {

void DesktopAdvertisingService::registerInterstitialNetwork(const std::string& networkId, int weight) {
    ENGINE_LOG("advertising: register interstitial network %s weight %d", networkId.c_str(), weight);
}

void DesktopAdvertisingService::showInterstitial() {
    ENGINE_LOG("advertising: show interstitial");
}

// Nothing is loaded ahead, so showInterstitial does not depend on this call.
void DesktopAdvertisingService::cacheInterstitial() {
    ENGINE_LOG("advertising: cache interstitial");
}

void DesktopAdvertisingService::showBanner() {
    ENGINE_LOG("advertising: show banner");
}

void DesktopAdvertisingService::hideBanner() {
    ENGINE_LOG("advertising: hide banner");
}

}  // namespace ww
