#pragma once

namespace ww {

// The platform's "rate this game" prompt.
class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;

    virtual void showRatingPrompt() = 0;
    // Opens the game's store page.
    virtual void openStorePage() = 0;

    // The process-wide prompt: the desktop one until another is installed.
    static RatingPrompt& getInstance();
    // Not owned; nullptr goes back to the desktop prompt.
    static void setInstance(RatingPrompt* prompt);
};

}  // namespace ww
