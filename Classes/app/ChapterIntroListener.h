#pragma once

#include <string>
#include <vector>

#include "app/GameListener.h"

namespace ww {

// Plays the chapter intro once: when chapter 1's map has opened ("OnOpenMap"), the intro file
// (INTRO_FILE: "Messages", "SceneFile") gives the captions and the layout of the intro, which is
// pushed over the map with a fade and remembered as shown (SHOWN_KEY_PREFIX + chapter) so it never
// plays again. Other chapters have no intro. A missing or broken intro file is reported and not
// remembered, so a mended file plays next time.
class ChapterIntroListener : public GameListener {
public:
    static constexpr const char* INTRO_FILE = "Quests/Intro.plist";
    static constexpr const char* MESSAGES_KEY = "Messages";
    static constexpr const char* SCENE_FILE_KEY = "SceneFile";
    static constexpr const char* SHOWN_KEY_PREFIX = "ChapterIntroShown";
    static constexpr int CHAPTER_WITH_INTRO = 1;
    static constexpr float FADE_SECONDS = 0.3f;

    static ChapterIntroListener* create();
    static std::string getShownKey(int chapter) { return SHOWN_KEY_PREFIX + std::to_string(chapter); }

    void handleEvent(const std::string& eventName, void* payload) override;
    std::vector<std::string> getEventNames() override;

    // Shows chapter n's intro unless it was shown; true when it was pushed now.
    bool showIntroIfNeeded(int chapter);
};

}  // namespace ww
