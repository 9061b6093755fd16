/*
 * Adds up earned scores toward a target and stops listening once it is reached. The event, direct
 * additions and restoring a save all end in setCurrentScore, which keeps the total and the
 * subscription in step. Target and saved total pass through the same strict parser. The target
 * must be set before restore runs, since the restored total is compared with it.
 */
#include "progression/ScoreTracker.h"

#include <limits>
#include <string>

#include "app/Collections.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"

namespace ww {

namespace {

// Exact decimal text of an unsigned 64-bit number; anything else (sign, blanks, overflow) is not.
bool parseScore(const std::string& text, std::uint64_t& score) {
    // The largest 64-bit value has 20 digits, so longer text is refused, even when its extra
    // digits are leading zeros.
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return false;
        const std::uint64_t step = static_cast<std::uint64_t>(digit - '0');
        // Asks whether value * 10 + step would overflow without computing it. After
        // 1844674407370955161 a final 5 still fits, while a 6 lowers the bound to
        // 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - step) / 10) return false;
        value = value * 10 + step;
    }
    score = value;
    return true;
}

}  // namespace

bool ScoreTracker::init(const engine::VariantMap& dictionary) {
    if (!Task::init(dictionary)) return false;
    const std::string target = dictionaryGetString(dictionary, SCORE_KEY);
    if (!WW_CHECK(parseScore(target, targetScore_) && targetScore_ > 0,
                  "task %s: Score \"%s\" is not a number above 0, the task is complete", getName().c_str(),
                  target.c_str())) {
        // A target of 0 makes getCompletionProgress return 1, and leaving before listenEvent means
        // no score is counted.
        targetScore_ = 0;
        return true;
    }
    subscription_ = listenEvent(GameEvents::SCORE_EARNED, [this](std::uint64_t* earned) {
        if (earned) addScore(*earned);
    });
    return true;
}

void ScoreTracker::addScore(std::uint64_t score) {
    // Comparing with the remaining room avoids a sum that could wrap around to a small total.
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - currentScore_;
    setCurrentScore(score > room ? std::numeric_limits<std::uint64_t>::max() : currentScore_ + score, true);
}

void ScoreTracker::setCurrentScore(std::uint64_t score, bool notify) {
    currentScore_ = score;
    // Done before the notice, so a delegate that asks isTracking on the final step already hears
    // false.
    if (currentScore_ >= targetScore_) subscription_.reset();
    if (notify) notifyProgress();
}

float ScoreTracker::getCompletionProgress() const {
    // Also keeps the division below away from a zero target.
    if (targetScore_ == 0) return 1.0f;
    return static_cast<float>(static_cast<double>(currentScore_) / static_cast<double>(targetScore_));
}

void ScoreTracker::restore(const engine::VariantMap& dictionary) {
    const std::string saved = dictionaryGetString(dictionary, SCORE_KEY, "0");
    std::uint64_t score = 0;
    if (!WW_CHECK(parseScore(saved, score), "task %s: saved Score \"%s\" is not a number, kept at %s",
                  getName().c_str(), saved.c_str(), std::to_string(currentScore_).c_str()))
        return;
    // Silent, because loading a save is not new progress. A save without the key counts as "0",
    // while unreadable text leaves the current total as it was.
    setCurrentScore(score, false);
}

void ScoreTracker::toValueMap(engine::VariantMap& dictionary) const {
    dictionary[SCORE_KEY] = std::to_string(currentScore_);
}

}  // namespace ww
