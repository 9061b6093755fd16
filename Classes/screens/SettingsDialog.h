#pragma once

#include <string>
#include <vector>

#include "screens/Dialog.h"

namespace engine {
class Label;
}

namespace ww {

class MenuButton;

// The settings panel (layout LAYOUT): the sound and music switches (they run themselves), the
// language button, the text size button cycling TextSize with a sample line, and Close. A text
// size change shows on the sample at once; labels of screens opened later follow it.
class SettingsDialog : public Dialog {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "SettingsDialog";
    static constexpr const char* LAYOUT = "Dialogs/SettingsDialog";
    static constexpr const char* LANGUAGE_MEMBER = "LanguageButton";
    static constexpr const char* TEXT_SIZE_MEMBER = "TextSizeButton";
    static constexpr const char* SAMPLE_MEMBER = "SampleText";
    static constexpr const char* CLOSE_MEMBER = "CloseButton";
    static constexpr const char* LANGUAGE_NAME_KEY = "LanguageName";
    static constexpr const char* TEXT_SIZE_KEY = "TextSize";
    static constexpr const char* SAMPLE_KEY = "SampleText";
    static constexpr const char* CLOSE_KEY = "Close";

    static SettingsDialog* create();
    // Registers the layout class and reads the layout; nullptr (reported) when it is no panel.
    static SettingsDialog* createFromLayout();
    // The language after `current` in `languages`; the first when `current` is last or absent,
    // "" when there are none. The menu's language button switches through it too.
    static std::string nextLanguage(const std::vector<std::string>& languages, const std::string& current);
    // Switches the localization to its next language; false when it has none.
    static bool switchToNextLanguage();

    void cycleTextSize();
    void localize();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    MenuButton* languageButton_ = nullptr;  // children of the layout
    MenuButton* textSizeButton_ = nullptr;
    MenuButton* closeButton_ = nullptr;
    engine::Label* sample_ = nullptr;
    float sampleScale_ = 1;
};

}  // namespace ww
