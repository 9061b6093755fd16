#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

// The texts of the current language: every ".plist" table of "Localization/<language>/" merged
// into one dictionary (the first file to define a key wins). Keys may be key paths through groups
// ("Shop/Title"). A text that is missing shows as its key.
class Localization : public engine::Ref {
public:
    static constexpr const char* LANGUAGE_KEY = "Language";  // user setting
    static constexpr const char* FALLBACK_LANGUAGE = "en";
    static constexpr const char* FOLDER = "Localization";

    // Created on first use with the stored language, else the device's.
    static Localization* getInstance();
    // A separate instance with its own language (tests, tools).
    static Localization* create(const std::string& language);
    bool init(const std::string& language);

    std::string getString(const std::string& key) const;
    std::string getString(const std::string& group, const std::string& key) const;
    bool hasLocalization(const std::string& key) const;

    // When different from the current one: makes it current (the fallback when it has no folder),
    // reloads the texts and, when the language in use changed, stores it and posts
    // LANGUAGE_CHANGED_NOTIFICATION with it.
    void setLanguage(const std::string& language);
    const std::string& getLanguage() const { return language_; }
    // The folders of "Localization" in the directory index, read at creation.
    const std::vector<std::string>& getAvailableLanguages() const { return availableLanguages_; }

    // The two-letter code of the environment's locale (LC_ALL, LC_MESSAGES, LANG), else "en".
    static std::string getDeviceLanguage();

private:
    void loadTexts();
    // A key written whole ("Item/Name") first, then the key as a path into nested tables, so that
    // an item's flat name text and its "Item/Name" text can both exist.
    engine::Variant findText(const std::string& key) const;

    std::string language_;
    std::vector<std::string> availableLanguages_;
    engine::VariantMap texts_;
};

}  // namespace ww
