/*
 * Logs the text and the image path in quotes, so an empty path still shows.
 */
#include "bridges/DesktopSharingService.h"

#include "base/Log.h"

namespace ww {

void DesktopSharingService::share(const std::string& text, const std::string& imagePath) {
    ENGINE_LOG("sharing: \"%s\" image \"%s\"", text.c_str(), imagePath.c_str());
}

}  // namespace ww
