/*
 * Runs the settings panel, where each button changes one global setting and then rewrites the
 * panel's texts. The layout reader assigns the nodes, and that is where the buttons get their
 * callbacks. The language lives in Localization and the text size in TextSize, so the panel keeps
 * no copy of either. Every change ends in localize(), which reads both back and updates whatever
 * nodes exist.
 */
#include "screens/SettingsDialog.h"

#include <algorithm>

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/TextSize.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"

namespace ww {

SettingsDialog* SettingsDialog::create() {
    return engine::makeAutoreleased<SettingsDialog>();
}

SettingsDialog* SettingsDialog::createFromLayout() {
    engine::NodeClassLibrary::getShared().registerClass<SettingsDialog>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<SettingsDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no settings panel", LAYOUT);
    return dialog;
}

// With the languages en, de and fr, "de" gives "fr", while "fr" and an unknown "xx" both give
// "en". A single language gives itself.
std::string SettingsDialog::nextLanguage(const std::vector<std::string>& languages,
                                         const std::string& current) {
    if (languages.empty()) return "";
    auto found = std::find(languages.begin(), languages.end(), current);
    // The absent case is tested first, since stepping past the end iterator is not allowed.
    if (found == languages.end() || std::next(found) == languages.end()) return languages.front();
    return *std::next(found);
}

// This changes only the shared localization. Texts already on screen stay until their owner
// rewrites them, as the language button's callback does with localize().
bool SettingsDialog::switchToNextLanguage() {
    Localization* localization = Localization::getInstance();
    const std::string next = nextLanguage(localization->getAvailableLanguages(), localization->getLanguage());
    if (next.empty()) return false;
    localization->setLanguage(next);
    return true;
}

bool SettingsDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == SAMPLE_MEMBER) {
        sample_ = dynamic_cast<engine::Label*>(node);
        // The layout's own scale is kept as the base for every later text size. Scaling the
        // current value instead would pile up: a base of 0.5 with factor 1.2 gives 0.6, and factor
        // 1 must lead back to 0.5.
        if (sample_) sampleScale_ = sample_->getScale();
        return sample_ != nullptr;
    }
    // A node that bears a button's name but is no MenuButton matches none of the cases below and
    // is left to Dialog.
    auto* button = dynamic_cast<MenuButton*>(node);
    if (button && name == LANGUAGE_MEMBER) {
        languageButton_ = button;
        button->setCallback([this] {
            if (switchToNextLanguage()) localize();
        });
        return true;
    }
    if (button && name == TEXT_SIZE_MEMBER) {
        textSizeButton_ = button;
        button->setCallback([this] { cycleTextSize(); });
        return true;
    }
    if (button && name == CLOSE_MEMBER) {
        closeButton_ = button;
        button->setCallback([this] { hide(true); });
        return true;
    }
    return Dialog::onAssignLayoutMember(name, node);
}

// There is no test for which node was loaded, because localize() skips members that are still null
// and can be repeated freely.
void SettingsDialog::onLayoutNodeLoaded(engine::Node* node) {
    Dialog::onLayoutNodeLoaded(node);
    localize();
}

// The new size is stored first, since localize() reads it back from TextSize.
void SettingsDialog::cycleTextSize() {
    TextSize::set(TextSize::next(TextSize::get()));
    localize();
}

void SettingsDialog::localize() {
    Localization* texts = Localization::getInstance();
    if (languageButton_) languageButton_->setTitle(texts->getString(LANGUAGE_NAME_KEY));
    const TextSize::Size size = TextSize::get();
    if (textSizeButton_)
        textSizeButton_->setTitle(texts->getString(TEXT_SIZE_KEY) + ": " +
                                  texts->getString(TextSize::nameOf(size)));
    if (closeButton_) closeButton_->setTitle(texts->getString(CLOSE_KEY));
    if (sample_) {
        sample_->setString(texts->getString(SAMPLE_KEY));
        sample_->setScale(sampleScale_ * TextSize::factorOf(size));
    }
}

}  // namespace ww
