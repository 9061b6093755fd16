#pragma once

#include <cstdint>

#include "app/EventSubscription.h"
#include "base/Ref.h"

namespace engine {
class Node;
}

namespace ww {

// The score and kill count of one battle: every "UnitDeath" heard between startTracking and
// stopTracking counts one kill and adds the unit's info "Score" (when it has one).
//
// Call order: startTracking (again for a new battle: it starts from 0 and listens once),
// stopTracking, then submit for survival battles. The listening also ends with the tracker, so a
// tracker dropped mid-battle (a restart) hears nothing more.
class StatisticTracker : public engine::Ref {
public:
    static constexpr const char* SCORE_KEY = "Score";
    static constexpr const char* SURVIVAL_LEADERBOARD = "survival";

    static StatisticTracker* create() { return engine::makeAutoreleased<StatisticTracker>(); }
    bool init() { return true; }

    void startTracking();
    void stopTracking();
    bool isTracking() const { return unitDeath_.isActive(); }
    void onEnemyKilled(engine::Node* node);

    // Posts "ScoreEarned" with the total, then reports it to the survival leaderboard. A negative
    // total (monsters worth less than nothing) counts as 0 for both.
    void submit() const;

    std::int64_t getTotalScore() const { return totalScore_; }
    int getKillCount() const { return killCount_; }
    // The total as posted and submitted: never below 0.
    std::uint64_t getEarnedScore() const;

private:
    std::int64_t totalScore_ = 0;
    int killCount_ = 0;
    EventSubscription unitDeath_;
};

}  // namespace ww
