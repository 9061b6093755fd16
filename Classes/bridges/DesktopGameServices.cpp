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

void DesktopGameServices::showLeaderboards() {
    ENGINE_LOG("game services: show leaderboards");
}

void DesktopGameServices::showAchievements() {
    ENGINE_LOG("game services: show achievements");
}

}  // namespace ww
