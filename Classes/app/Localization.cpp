/*
 * Merges the plist tables of one language folder into a single map and answers text lookups from
 * it. init and setLanguage choose the language, loadTexts fills texts_ and may change language_ to
 * the fallback, and both getString forms and hasLocalization end in findText.
 */
#include "app/Localization.h"

#include <cctype>
#include <cstdlib>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace ww {

// The static reference keeps the autoreleased object alive between calls. The device language
// counts only while no language is stored.
Localization* Localization::getInstance() {
    static engine::RefPtr<Localization> instance;
    if (!instance) {
        auto& settings = engine::UserDefault::getInstance();
        instance = create(settings.getStringForKey(LANGUAGE_KEY, getDeviceLanguage()));
    }
    return instance.get();
}

Localization* Localization::create(const std::string& language) {
    return engine::makeAutoreleased<Localization>(language);
}

bool Localization::init(const std::string& language) {
    for (const auto& [name, entry] : FileUtilsExtension::getInstance().getDirectoryContents(FOLDER))
        if (entry.isMap()) availableLanguages_.push_back(name);
    language_ = language;
    loadTexts();
    return true;
}

// Takes the leading letters of the first usable variable, in lower case, and cuts them to two:
// "de_DE.UTF-8" stops at the underscore and gives "de". An empty value or "C" moves on to the next
// variable.
std::string Localization::getDeviceLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string code;
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        // "C" and "POSIX" name no language.
        if (code.size() >= 2 && code != "posix") return code.substr(0, 2);
    }
    return FALLBACK_LANGUAGE;
}

void Localization::loadTexts() {
    texts_.clear();
    auto& index = FileUtilsExtension::getInstance();
    std::string folder = std::string(FOLDER) + "/" + language_;
    if (!index.isDirectoryExists(folder)) {
        ENGINE_LOG("no texts for language %s, using %s", language_.c_str(), FALLBACK_LANGUAGE);
        language_ = FALLBACK_LANGUAGE;
        folder = std::string(FOLDER) + "/" + language_;
    }
    auto& files = engine::FileUtils::getInstance();
    for (const auto& [name, entry] : index.getDirectoryContents(folder)) {
        if (entry.isMap() || getFileExtension(name) != "plist") continue;
        const std::string path = folder + "/" + name;
        ENGINE_LOG("localization file name: %s", path.c_str());
        // insert() keeps a value already there: the first file to define a key wins.
        const engine::VariantMap table = files.getValueMapFromFile(path);
        texts_.insert(table.begin(), table.end());
    }
}

// A key that names a whole group is not text, so the key itself comes back, although
// hasLocalization is true for it.
std::string Localization::getString(const std::string& key) const {
    const engine::Variant value = findText(key);
    if (value.isString() || value.isNumber()) return value.asString();
    return key;
}

std::string Localization::getString(const std::string& group, const std::string& key) const {
    return getString(group + "/" + key);
}

engine::Variant Localization::findText(const std::string& key) const {
    auto whole = texts_.find(key);
    if (whole != texts_.end()) return whole->second;
    return getValueForKeyPath(texts_, key);
}

bool Localization::hasLocalization(const std::string& key) const {
    return !findText(key).isNull();
}

void Localization::setLanguage(const std::string& language) {
    if (language == language_) return;
    // loadTexts may overwrite language_, so the old value is kept for comparison. With "de" in
    // use, asking for a language without a folder ends on "en", which is stored and posted; with
    // "en" in use, the same request stores and posts nothing.
    const std::string previous = language_;
    language_ = language;
    loadTexts();
    // A language without texts falls back: what is stored and announced is what is in use.
    if (language_ == previous) return;
    auto& settings = engine::UserDefault::getInstance();
    settings.setStringForKey(LANGUAGE_KEY, language_);
    settings.flush();
    postEvent(LANGUAGE_CHANGED_NOTIFICATION, language_);
}

}  // namespace ww
