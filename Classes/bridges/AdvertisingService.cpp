/*
 * Keeps a bare pointer to the installed service and falls back to a desktop object built by the
 * first getInstance call.
 */
#include "bridges/AdvertisingService.h"

#include "bridges/DesktopAdvertisingService.h"

namespace ww {

namespace {
AdvertisingService* installed = nullptr;
}

AdvertisingService& AdvertisingService::getInstance() {
    static DesktopAdvertisingService desktop;
    return installed ? *installed : desktop;
}

void AdvertisingService::setInstance(AdvertisingService* service) {
    installed = service;
}

}  // namespace ww
