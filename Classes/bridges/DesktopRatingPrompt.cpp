/*
 * Writes both rating requests to the log and returns, without opening anything.
 */
#include "bridges/DesktopRatingPrompt.h"

#include "base/Log.h"

namespace ww {

void DesktopRatingPrompt::showRatingPrompt() {
    ENGINE_LOG("rating: show prompt");
}

void DesktopRatingPrompt::openStorePage() {
    ENGINE_LOG("rating: open store page");
}

}  // namespace ww
