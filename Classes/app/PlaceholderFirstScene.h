#pragma once

namespace engine {
class Scene;
}

namespace ww {

// What the launch shows after loading until the main menu exists: the title and one line.
class PlaceholderFirstScene {
public:
    static constexpr const char* TITLE_FONT = "Fonts/TItlesFont.fnt";
    static constexpr const char* TEXT_FONT = "Fonts/MinionBM_White.fnt";
    static constexpr const char* TITLE_TEXT_KEY = "GameTitle";
    static constexpr const char* MESSAGE_TEXT_KEY = "MainMenuComingSoon";

    static engine::Scene* createScene();
};

}  // namespace ww
