/*
 * Collects the scores and achievement progress the game reports, in call order, so a test can
 * compare them afterwards. Construction makes the object the current GameServices instance and
 * destruction sets that back to null, so two recorders must not overlap: the first to go would
 * uninstall the other.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bridges/GameServices.h"

namespace ww::testing {

// Game services that record what the game reports, installed for the lifetime of the object.
class RecordingGameServices : public GameServices {
public:
    RecordingGameServices() { GameServices::setInstance(this); }
    ~RecordingGameServices() override { GameServices::setInstance(nullptr); }

    void signIn() override {}
    bool isSignedIn() const override { return true; }
    void submitScore(const std::string& leaderboardId, long score) override {
        scores.emplace_back(leaderboardId, score);
    }
    void unlockAchievement(const std::string&) override {}
    void setAchievementProgress(const std::string& achievementId, double percent) override {
        achievements.emplace_back(achievementId, percent);
    }
    void showLeaderboards() override {}
    void showAchievements() override {}

    std::vector<std::pair<std::string, double>> achievements;
    std::vector<std::pair<std::string, long>> scores;
};

}  // namespace ww::testing
