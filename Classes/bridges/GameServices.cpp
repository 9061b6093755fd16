/*
 * Chooses on each call between the installed services and a static desktop object, which the first
 * getInstance call builds.
 */
#include "bridges/GameServices.h"

#include "bridges/DesktopGameServices.h"

namespace ww {

namespace {
GameServices* installed = nullptr;
}

GameServices& GameServices::getInstance() {
    static DesktopGameServices desktop;
    return installed ? *installed : desktop;
}

void GameServices::setInstance(GameServices* services) {
    installed = services;
}

}  // namespace ww
