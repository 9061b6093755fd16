#pragma once

#include "bridges/GameServices.h"

namespace ww {

// The desktop has no game-service account: calls are only logged and nobody is ever signed in.
class DesktopGameServices : public GameServices {
public:
    void signIn() override;
    bool isSignedIn() const override { return false; }
    void submitScore(const std::string& leaderboardId, long score) override;
    void unlockAchievement(const std::string& achievementId) override;
    void showLeaderboards() override;
    void showAchievements() override;
};

}  // namespace ww
