/*
 * Keeps the settings map in memory and reads or writes its file as late as it can. Every access
 * goes through values(), which loads the file once; typed getters use find() and typed setters use
 * set(), so loading and change tracking each sit in one place. Changes only raise dirty_, and
 * flush() turns that flag into a file write.
 */
#include "platform/UserDefault.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/SafeFile.h"

namespace engine {

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance().getWritablePath() + FILE_NAME;
}

VariantMap& UserDefault::values() {
    // loaded_ is raised before the read, so a missing or malformed file gives an empty store once
    // instead of a new read and log line on each access.
    if (!loaded_) {
        loaded_ = true;
        dirty_ = false;
        BackedUpPlist saved = readPlistWithBackup(getFilePath());
        if (saved.value.isMap()) {
            values_ = saved.value.asValueMap();
        } else {
            values_.clear();
            if (!saved.value.isNull())
                Log::error("User settings file " + getFilePath() + " is not a dictionary");
        }
    }
    return values_;
}

const Variant* UserDefault::find(const std::string& key) {
    VariantMap& map = values();
    auto it = map.find(key);
    // Points into values_, so the result must not be kept across a delete or reload().
    return it == map.end() ? nullptr : &it->second;
}

void UserDefault::set(const std::string& key, Variant value) {
    // operator[] adds an entry when the key is new, and the value is then moved into it.
    Variant& slot = values()[key];
    // The type counts too: storing true over the integer 1 is a change, while storing 1 over 1
    // leaves dirty_ alone and saves a write.
    if (slot.getType() == value.getType() && slot == value) return;
    slot = std::move(value);
    dirty_ = true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Variant* v = find(key);
    return v ? v->asBool() : defaultValue;
}
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Variant* v = find(key);
    return v ? v->asInt() : defaultValue;
}
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Variant* v = find(key);
    return v ? v->asFloat() : defaultValue;
}
double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Variant* v = find(key);
    return v ? v->asDouble() : defaultValue;
}
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Variant* v = find(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Variant(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Variant(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, Variant(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, Variant(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Variant(value));
}

bool UserDefault::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Deleting an absent key erases nothing and causes no write.
    if (values().erase(key) > 0) dirty_ = true;
}

bool UserDefault::flush() {
    if (!loaded_ || !dirty_) return true;
    if (!FileUtils::getInstance().writeValueMapToFile(values_, getFilePath())) return false;
    // Lowered only after a successful write, so the next flush() tries again after a failure.
    dirty_ = false;
    return true;
}

void UserDefault::reload() {
    values_.clear();
    loaded_ = false;
    dirty_ = false;
}

}  // namespace engine
