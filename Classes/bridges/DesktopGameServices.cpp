/*
 * Logs the game-service calls and keeps achievement percents in a map that setAchievementProgress
 * writes and getAchievementProgress reads. Unlocking an achievement leaves the map alone, so it
 * has no percent until one is set.
 */
#include "bridges/DesktopGameServices.h"

#include "base/Log.h"

namespace ww {

void DesktopGameServices::signIn() {
    ENGINE_LOG("game services: sign in");
}

void DesktopGameServices::submitScore(const std::string& leaderboardId, long score) {
    ENGINE_LOG("game services: submit score %ld to %s", score, leaderboardId.c_str());
}

void DesktopGameServices::unlockAchievement(const std::string& achievementId) {
    ENGINE_LOG("game services: unlock achievement %s", achievementId.c_str());
}

void DesktopGameServices::setAchievementProgress(const std::string& achievementId, double percent) {
    ENGINE_LOG("game services: achievement %s %g", achievementId.c_str(), percent);
    // The last value wins, even a lower one: 60 followed by 40 leaves 40.
    achievementProgress_[achievementId] = percent;
}

double DesktopGameServices::getAchievementProgress(const std::string& achievementId) const {
    auto found = achievementProgress_.find(achievementId);
    // -1 lies outside 0 to 100, which tells an id never set from a stored 0.
    return found == achievementProgress_.end() ? -1.0 : found->second;
}

void DesktopGameServices::showLeaderboards() {
    ENGINE_LOG("game services: show leaderboards");
}

void DesktopGameServices::showAchievements() {
    ENGINE_LOG("game services: show achievements");
}

}  // namespace ww
