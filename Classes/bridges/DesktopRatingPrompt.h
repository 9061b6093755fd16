#pragma once

#include "bridges/RatingPrompt.h"

namespace ww {

// The desktop has no store: requests are only logged.
class DesktopRatingPrompt : public RatingPrompt {
public:
    void showRatingPrompt() override;
    void openStorePage() override;
};

}  // namespace ww
