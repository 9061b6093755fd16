#pragma once

#include <string>

namespace ww {

// The platform's game services: sign-in, leaderboards and achievements.
class GameServices {
public:
    virtual ~GameServices() = default;

    virtual void signIn() = 0;
    virtual bool isSignedIn() const = 0;
    virtual void submitScore(const std::string& leaderboardId, long score) = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    // Progress of an achievement in percent, 0 to 100; the service keeps the highest it heard.
    virtual void setAchievementProgress(const std::string& achievementId, double percent) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;

    // The process-wide service: the desktop one until another is installed.
    static GameServices& getInstance();
    // Not owned; nullptr goes back to the desktop service.
    static void setInstance(GameServices* services);
};

}  // namespace ww
