/*
 * Returns the installed prompt through a bare pointer, or else a static desktop prompt built by
 * the first getInstance call.
 */
#include "bridges/RatingPrompt.h"

#include "bridges/DesktopRatingPrompt.h"

namespace ww {

namespace {
RatingPrompt* installed = nullptr;
}

RatingPrompt& RatingPrompt::getInstance() {
    static DesktopRatingPrompt desktop;
    return installed ? *installed : desktop;
}

void RatingPrompt::setInstance(RatingPrompt* prompt) {
    installed = prompt;
}

}  // namespace ww
