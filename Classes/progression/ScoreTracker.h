#pragma once

#include <cstdint>

#include "app/EventSubscription.h"
#include "progression/Task.h"

namespace ww {

// The score earned in total over every survival battle, against a target ("ScoreTracker").
// "Score" (required) is the target as unsigned decimal text, so 64-bit targets stay exact; the
// saved { "Score" } is the current total the same way. Each "ScoreEarned" adds its total; sums
// saturate at the largest 64-bit value instead of wrapping.
//
// A target that is not a number above 0 is a data error: the task is complete from the start.
// Progress is current / target in double precision and may go beyond 1. Listens from init until
// the target is reached or the task goes.
class ScoreTracker : public Task {
public:
    static constexpr const char* CLASS_NAME = "ScoreTracker";
    static constexpr const char* SCORE_KEY = "Score";

    static ScoreTracker* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<ScoreTracker>(dictionary);
    }
    bool init(const engine::VariantMap& dictionary) override;

    std::uint64_t getTargetScore() const { return targetScore_; }
    std::uint64_t getCurrentScore() const { return currentScore_; }
    bool isTracking() const { return subscription_.isActive(); }
    // Reaching the target stops the listening. With `notify` the delegate hears the progress.
    void setCurrentScore(std::uint64_t score, bool notify);
    void addScore(std::uint64_t score);

    float getCompletionProgress() const override;
    void restore(const engine::VariantMap& dictionary) override;
    void toValueMap(engine::VariantMap& dictionary) const override;

private:
    std::uint64_t targetScore_ = 0;
    std::uint64_t currentScore_ = 0;
    EventSubscription subscription_;
};

}  // namespace ww
