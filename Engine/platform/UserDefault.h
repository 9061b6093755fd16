#pragma once

#include <string>

#include "base/Variant.h"

namespace engine {

// The user-settings store: typed values by key, kept in "UserDefault.plist" in the writable
// directory. Loaded on first use; set* changes memory only and flush() writes the whole store
// through the safe path (a damaged file is recovered from its backup when loading). Nothing is
// written at exit: unflushed changes are lost, as after a crash. Main thread only.
class UserDefault {
public:
    static UserDefault& getInstance();

    static constexpr const char* FILE_NAME = "UserDefault.plist";

    // Each getter answers the default when the key is absent; a stored value of another kind is
    // converted as Variant converts (a string "12" read as an integer gives 12).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the store when something changed since the last flush. False when the write failed.
    bool flush();

    // Forgets the values in memory (unsaved changes too); the next access reads the file again,
    // from the writable directory current at that time.
    void reload();
    std::string getFilePath() const;

private:
    UserDefault() = default;
    VariantMap& values();
    const Variant* find(const std::string& key);
    void set(const std::string& key, Variant value);

    VariantMap values_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace engine
