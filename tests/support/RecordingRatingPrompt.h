#pragma once

#include "bridges/RatingPrompt.h"

namespace ww::testing {

// Installs itself as the rating prompt for its lifetime and counts the requests.
class RecordingRatingPrompt : public RatingPrompt {
public:
    RecordingRatingPrompt() { RatingPrompt::setInstance(this); }
    ~RecordingRatingPrompt() override { RatingPrompt::setInstance(nullptr); }
    RecordingRatingPrompt(const RecordingRatingPrompt&) = delete;
    RecordingRatingPrompt& operator=(const RecordingRatingPrompt&) = delete;

    void showRatingPrompt() override { ++prompts; }
    void openStorePage() override { ++storePages; }

    int prompts = 0;
    int storePages = 0;
};

}  // namespace ww::testing
