/*
 * Returns the installed tracker through a bare pointer, or else a static desktop object that the
 * first getInstance call builds.
 */
#include "bridges/AnalyticsService.h"

#include "bridges/DesktopAnalyticsService.h"

namespace ww {

namespace {
AnalyticsService* installed = nullptr;
}

AnalyticsService& AnalyticsService::getInstance() {
    static DesktopAnalyticsService desktop;
    return installed ? *installed : desktop;
}

void AnalyticsService::setInstance(AnalyticsService* service) {
    installed = service;
}

}  // namespace ww
