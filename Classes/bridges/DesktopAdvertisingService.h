#pragma once

#include "bridges/AdvertisingService.h"

namespace ww {

// The desktop has no advert networks: every request is only logged.
class DesktopAdvertisingService : public AdvertisingService {
public:
    void registerInterstitialNetwork(const std::string& networkId, int weight) override;
    void showInterstitial() override;
    void cacheInterstitial() override;
    void showBanner() override;
    void hideBanner() override;
};

}  // namespace ww
