#pragma once

#include <map>
#include <string>

#include "bridges/GameServices.h"

namespace ww {

// The desktop has no game-service account: calls are only logged and nobody is ever signed in.
// It remembers the last achievement percent per id, so that a run can be checked afterwards.
class DesktopGameServices : public GameServices {
public:
    void signIn() override;
    bool isSignedIn() const override { return false; }
    void submitScore(const std::string& leaderboardId, long score) override;
    void unlockAchievement(const std::string& achievementId) override;
    void setAchievementProgress(const std::string& achievementId, double percent) override;
    // The last percent set for that id, or -1 when none was.
    double getAchievementProgress(const std::string& achievementId) const;
    void showLeaderboards() override;
    void showAchievements() override;

private:
    std::map<std::string, double> achievementProgress_;
};

}  // namespace ww
