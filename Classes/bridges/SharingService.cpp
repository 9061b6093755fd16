/*
 * Holds the installed service as a bare pointer, with a static desktop object, built on the first
 * getInstance call, behind it.
 */
#include "bridges/SharingService.h"

#include "bridges/DesktopSharingService.h"

namespace ww {

namespace {
SharingService* installed = nullptr;
}

SharingService& SharingService::getInstance() {
    static DesktopSharingService desktop;
    return installed ? *installed : desktop;
}

void SharingService::setInstance(SharingService* service) {
    installed = service;
}

}  // namespace ww
