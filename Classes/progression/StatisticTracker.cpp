/*
 * Sums up one battle from the unit deaths it hears, then posts the score and reports it.
 * startTracking zeroes both totals, onEnemyKilled feeds them, and submit reads them without
 * resetting anything.
 */
#include "progression/StatisticTracker.h"

#include <limits>
#include <string>

#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "bridges/BridgeSettings.h"
#include "bridges/GameServices.h"
#include "entity/BaseComponent.h"
#include "entity/InfoComponent.h"
#include "scene/Node.h"

namespace ww {

void StatisticTracker::startTracking() {
    totalScore_ = 0;
    killCount_ = 0;
    unitDeath_ = listenEvent(GameEvents::UNIT_DEATH, [this](engine::Node* node) { onEnemyKilled(node); });
}

void StatisticTracker::stopTracking() {
    unitDeath_.reset();
}

void StatisticTracker::onEnemyKilled(engine::Node* node) {
    // Counted before the score is looked up, so a unit without info or score is still a kill.
    ++killCount_;
    auto* info = node ? findComponent<InfoComponent>(node) : nullptr;
    if (!info || !info->containsValue(SCORE_KEY)) return;
    // Widened to 64 bits for the limit checks below, where each subtraction runs only for the sign
    // of score that cannot overflow it.
    const std::int64_t score = info->getValue(SCORE_KEY).asInt();
    // Saturating: a battle never wraps its total.
    if (score > 0 && totalScore_ > std::numeric_limits<std::int64_t>::max() - score)
        totalScore_ = std::numeric_limits<std::int64_t>::max();
    else if (score < 0 && totalScore_ < std::numeric_limits<std::int64_t>::min() - score)
        totalScore_ = std::numeric_limits<std::int64_t>::min();
    else
        totalScore_ += score;
}

std::uint64_t StatisticTracker::getEarnedScore() const {
    return totalScore_ > 0 ? static_cast<std::uint64_t>(totalScore_) : 0;
}

void StatisticTracker::submit() const {
    std::uint64_t earned = getEarnedScore();
    postEvent(GameEvents::SCORE_EARNED, &earned);
    // Where long has 32 bits, a total of 3000000000 is reported as 2147483647, while the event
    // carries the full value.
    const long reported = earned > static_cast<std::uint64_t>(std::numeric_limits<long>::max())
                              ? std::numeric_limits<long>::max()
                              : static_cast<long>(earned);
    GameServices::getInstance().submitScore(
        std::string(BridgeSettings::GAME_SERVICES_NAMESPACE) + SURVIVAL_LEADERBOARD, reported);
}

}  // namespace ww
