#pragma once

#include <string>

#include "bridges/AdvertisingService.h"

namespace ww::testing {

// Installs itself as the advertising service for its lifetime and counts the full-screen adverts
// asked for and cached.
class RecordingAdvertising : public AdvertisingService {
public:
    RecordingAdvertising() { AdvertisingService::setInstance(this); }
    ~RecordingAdvertising() override { AdvertisingService::setInstance(nullptr); }
    RecordingAdvertising(const RecordingAdvertising&) = delete;
    RecordingAdvertising& operator=(const RecordingAdvertising&) = delete;

    void registerInterstitialNetwork(const std::string&, int) override {}
    void showInterstitial() override { ++interstitials; }
    void cacheInterstitial() override { ++cached; }
    void showBanner() override {}
    void hideBanner() override {}

    int interstitials = 0;
    int cached = 0;
};

}  // namespace ww::testing
