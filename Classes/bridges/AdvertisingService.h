#pragma once

#include <string>

namespace ww {

// Full-screen adverts and the banner slot. The platform decides which network serves an advert,
// by the weights the networks were registered with.
class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    virtual void registerInterstitialNetwork(const std::string& networkId, int weight) = 0;
    virtual void showInterstitial() = 0;
    // Loads a full-screen advert ahead, so that the next showInterstitial has one ready.
    virtual void cacheInterstitial() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    // The process-wide service: the desktop one until another is installed.
    static AdvertisingService& getInstance();
    // Not owned; nullptr goes back to the desktop service.
    static void setInstance(AdvertisingService* service);
};

}  // namespace ww
