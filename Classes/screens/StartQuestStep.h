#pragma once

#include <functional>

namespace ww {

class Level;

// The level's opening story between the end of the battle loading and the battle scene. The road
// into a battle calls it once per start and holds everything the battle needs (level, hero, potion,
// loaded textures) until `continueWith` runs, so the step may replace the running scene (the
// loading screen) with its own before it continues: the level's start quest when it has one not yet
// shown (QuestSteps), else at once.
class StartQuestStep {
public:
    using Continue = std::function<void()>;

    static void showStartQuestThen(Level* level, Continue continueWith);
};

}  // namespace ww
