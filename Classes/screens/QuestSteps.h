#pragma once

#include <functional>

namespace ww {

class Level;

// The story quest steps of a level's road: the start quest before its first battle ("StartQuest",
// moment "Before") and the end quest after a victory ("EndQuest", moment "After"). A quest the
// level has (in the quest language), not yet recorded for that moment, replaces the running scene
// and is recorded as shown at once; `next` runs when the quest finishes. Otherwise `next` runs at
// once. Each returns whether a quest was shown.
class QuestSteps {
public:
    using Function = std::function<void()>;

    static constexpr const char* BEFORE_MOMENT = "Before";
    static constexpr const char* AFTER_MOMENT = "After";

    static bool showStartQuestThen(Level* level, Function next);
    static bool showEndQuestThen(Level* level, Function next);

private:
    static bool showQuestThen(Level* level, bool start, Function next);
};

}  // namespace ww
