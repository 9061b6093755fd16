/*
 * Reads and writes a profile's dictionaries and gathers related saves so that they take effect
 * together. Outside a group, write and writeSetting act at once; inside one they only fill the
 * group maps, which read and readSetting consult first. The outermost endGroup turns those maps
 * into one pending file, then the separate files, then the settings store, and deletes the pending
 * file only when all of that succeeded. While pendingLeft_ is set, a lone write strikes its entry
 * from the pending file, and the next group first replays or absorbs what remains.
 */
#include "progression/ProfileStorage.h"

#include <filesystem>
#include <system_error>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/SafeFile.h"
#include "platform/UserDefault.h"

namespace ww {

namespace {

// Both switches are shared by all storage objects in the process. The crash count resets to -1
// once it fires, while failGroupWrites stays on until it is set to false again.
int crashAfterGroupWrites = -1;
bool failGroupWrites = false;

constexpr const char* FILES_SECTION = "Files";
constexpr const char* ORDER_SECTION = "Order";
constexpr const char* SETTINGS_SECTION = "Settings";

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

void ProfileStorage::setCrashAfterGroupWritesForTests(int writeCount) {
    crashAfterGroupWrites = writeCount;
}

void ProfileStorage::setFailGroupWritesForTests(bool fail) {
    failGroupWrites = fail;
}

ProfileStorage::ProfileStorage(std::string directory) : directory_(std::move(directory)) {}

bool ProfileStorage::ensureDirectory() const {
    if (engine::FileUtils::getInstance().createDirectory(directory_)) return true;
    engine::Log::error("Profile: could not create the folder " + directory_);
    return false;
}

bool ProfileStorage::exists(const std::string& fileName) const {
    if (groupFiles_.count(fileName)) return true;
    const std::string path = pathFor(fileName);
    return fileExists(path) || fileExists(engine::backupPathFor(path));
}

engine::VariantMap ProfileStorage::read(const std::string& fileName) {
    if (auto pending = groupFiles_.find(fileName); pending != groupFiles_.end()) return pending->second;

    engine::BackedUpPlist saved = engine::readPlistWithBackup(pathFor(fileName));
    switch (saved.status) {
        case engine::PlistReadStatus::Missing:
            return {};
        case engine::PlistReadStatus::Damaged:
            engine::Log::error("Profile: " + fileName + " and its backup are damaged; kept as " +
                               saved.movedAsidePath + ", starting this piece empty");
            return {};
        case engine::PlistReadStatus::Ok:
        case engine::PlistReadStatus::RecoveredFromBackup:
            break;
    }
    if (!WW_CHECK(saved.value.isMap(), "%s: saved root is not a dictionary", fileName.c_str())) return {};
    engine::VariantMap dictionary = saved.value.asValueMap();
    // Put the recovered content back in place, so that the next save keeps it as its backup.
    if (saved.status == engine::PlistReadStatus::RecoveredFromBackup) writeNow(fileName, dictionary);
    return dictionary;
}

bool ProfileStorage::write(const std::string& fileName, const engine::VariantMap& dictionary) {
    if (!isInGroup()) return writeNow(fileName, dictionary);
    // Only the first write of a name adds to the order, so writing A, B, A gives the order A, B
    // with the last content of A. The true returned below means queued; whether it reached the
    // disk is known only from the outermost endGroup.
    if (!groupFiles_.count(fileName)) groupOrder_.push_back(fileName);
    groupFiles_[fileName] = dictionary;
    return true;
}

bool ProfileStorage::writeNow(const std::string& fileName, const engine::VariantMap& dictionary) {
    ensureDirectory();
    const bool written = FileUtilsExtension::getInstance().writeToFile(dictionary, pathFor(fileName));
    if (written && pendingLeft_ && !replaying_ && fileName != PENDING_SAVES_FILE)
        supersedePending(FILES_SECTION, fileName);
    return written;
}

engine::Variant ProfileStorage::readSetting(const std::string& key,
                                            const engine::Variant& defaultValue) const {
    // A value from the open group comes back with the type it was written with, whatever the type
    // of the default. From the store, the default's type picks the getter, so a counter kept as an
    // integer needs an integer default.
    if (auto pending = groupSettings_.find(key); pending != groupSettings_.end()) return pending->second;
    auto& store = engine::UserDefault::getInstance();
    if (!store.hasKey(key)) return defaultValue;
    switch (defaultValue.getType()) {
        case engine::Variant::Type::Integer:
            return store.getIntegerForKey(key);
        case engine::Variant::Type::Bool:
            return store.getBoolForKey(key);
        case engine::Variant::Type::String:
            return store.getStringForKey(key);
        default:
            return store.getFloatForKey(key);
    }
}

bool ProfileStorage::writeSetting(const std::string& key, const engine::Variant& value) {
    if (isInGroup()) {
        groupSettings_[key] = value;
        return true;
    }
    const bool written = applySettings({{key, value}});
    if (written && pendingLeft_) supersedePending(SETTINGS_SECTION, key);
    return written;
}

bool ProfileStorage::applySettings(const engine::VariantMap& settings) {
    auto& store = engine::UserDefault::getInstance();
    for (const auto& [key, value] : settings) {
        switch (value.getType()) {
            case engine::Variant::Type::Integer:
            case engine::Variant::Type::Byte:
                store.setIntegerForKey(key, value.asInt());
                break;
            case engine::Variant::Type::Bool:
                store.setBoolForKey(key, value.asBool());
                break;
            case engine::Variant::Type::String:
                store.setStringForKey(key, value.asString());
                break;
            default:
                store.setFloatForKey(key, value.asFloat());
                break;
        }
    }
    if (store.flush()) return true;
    engine::Log::error("Profile: could not save the user settings");
    return false;
}

// Called by writeGroup when the replay could not finish, before the new pending file overwrites
// the one that holds these parts.
void ProfileStorage::carryOverPending() {
    engine::BackedUpPlist pending = engine::readPlistWithBackup(pathFor(PENDING_SAVES_FILE));
    if (pending.status != engine::PlistReadStatus::Ok || !pending.value.isMap()) return;
    const engine::VariantMap& root = pending.value.asValueMap();
    std::vector<std::string> olderOrder;
    if (auto files = root.find(FILES_SECTION); files != root.end() && files->second.isMap()) {
        for (const engine::Variant& name : dictionaryGetVector(root, ORDER_SECTION)) {
            auto file = files->second.asValueMap().find(name.asString());
            // A name the open group already wrote keeps its newer content, and an entry superseded
            // earlier is gone from the files section though its name is still in the order list.
            // With A, B pending and B, C in the group, only A is taken over and the order becomes
            // A, B, C.
            if (file == files->second.asValueMap().end() || groupFiles_.count(file->first)) continue;
            olderOrder.push_back(file->first);
            groupFiles_[file->first] = file->second.asValueMap();
        }
    }
    groupOrder_.insert(groupOrder_.begin(), olderOrder.begin(), olderOrder.end());
    // emplace leaves a key the group has already set untouched, so the newer value wins.
    if (auto settings = root.find(SETTINGS_SECTION); settings != root.end() && settings->second.isMap())
        for (const auto& [key, value] : settings->second.asValueMap()) groupSettings_.emplace(key, value);
}

void ProfileStorage::supersedePending(const char* section, const std::string& name) {
    engine::BackedUpPlist pending = engine::readPlistWithBackup(pathFor(PENDING_SAVES_FILE));
    // With no readable pending file there is nothing to supersede; clearing the flag spares later
    // writes this read.
    if (pending.status != engine::PlistReadStatus::Ok || !pending.value.isMap()) {
        pendingLeft_ = false;
        return;
    }
    engine::VariantMap root = pending.value.asValueMap();
    auto part = root.find(section);
    if (part == root.end() || !part->second.isMap() || !part->second.asValueMap().count(name)) return;
    engine::VariantMap entries = part->second.asValueMap();
    entries.erase(name);
    root[section] = entries;
    // The name stays in the order list, which the replay tolerates. If the inventory and a hero
    // file are pending, saving the inventory leaves the hero entry, and saving the hero then
    // empties the group and deletes the pending file.
    const bool filesLeft = root.count(FILES_SECTION) && !root[FILES_SECTION].asValueMap().empty();
    const bool settingsLeft = root.count(SETTINGS_SECTION) && !root[SETTINGS_SECTION].asValueMap().empty();
    if (!filesLeft && !settingsLeft) {
        removePendingSaves();
        pendingLeft_ = false;
        return;
    }
    ensureDirectory();
    FileUtilsExtension::getInstance().writeToFile(root, pathFor(PENDING_SAVES_FILE));
}

void ProfileStorage::beginGroup() {
    ++groupDepth_;
}

bool ProfileStorage::endGroup() {
    if (!WW_CHECK(groupDepth_ > 0, "endGroup without beginGroup")) return false;
    // Inner ends only count down: at depth 2 the first call returns true with nothing written, and
    // the second writes the group.
    if (--groupDepth_ > 0) return true;
    bool written = writeGroup();
    // Cleared even after a failure; what keeps the group for another try is the pending file, if
    // it was written.
    groupOrder_.clear();
    groupFiles_.clear();
    groupSettings_.clear();
    return written;
}

bool ProfileStorage::writeGroup() {
    if (groupOrder_.empty() && groupSettings_.empty()) return true;
    if (pendingLeft_) {
        // An older group is still unfinished: finish it first, or carry what this group does not
        // replace, so that one pending-saves file keeps both.
        replayPendingSaves();
        if (pendingLeft_) carryOverPending();
    }
    engine::VariantMap files;
    engine::VariantList order;
    for (const std::string& name : groupOrder_) {
        files[name] = groupFiles_[name];
        order.emplace_back(name);
    }
    engine::VariantMap pending{{FILES_SECTION, files}, {ORDER_SECTION, order}};
    if (!groupSettings_.empty()) pending[SETTINGS_SECTION] = groupSettings_;
    // The group's own files and settings replace whatever an older failed group left for them.
    const bool pendingWritten = writeNow(PENDING_SAVES_FILE, pending);
    if (pendingWritten) pendingLeft_ = true;
    if (!pendingWritten)
        engine::Log::error("Profile: could not write the pending saves; writing the files one by one");

    // Starting from pendingWritten means that a group without its pending file reports false even
    // when each file below is written.
    bool allWritten = pendingWritten;
    int count = 0;
    // With the switch at 1, the first call sees count 0 and lets the write go, the second sees 1
    // and stops, so one write reached its target. A negative switch never matches. Stopping
    // returns before the cleanup, so the pending file stays.
    auto crashHere = [&count] {
        if (count++ != crashAfterGroupWrites) return false;
        crashAfterGroupWrites = -1;
        return true;
    };
    replaying_ = true;  // the group's own writes do not supersede the group
    for (const std::string& name : groupOrder_) {
        if (crashHere()) {
            replaying_ = false;
            return false;
        }
        // writeNow stands before allWritten so that one failed file does not short-circuit the
        // writes of the files after it.
        allWritten = !failGroupWrites && writeNow(name, groupFiles_[name]) && allWritten;
    }
    replaying_ = false;
    if (!groupSettings_.empty()) {
        // The settings take the count after the last file: with two files, a switch of 2 stops
        // here, with the files written and the store unchanged.
        if (crashHere()) return false;
        allWritten = applySettings(groupSettings_) && allWritten;
    }
    // A write that failed keeps the pending saves for the next launch to finish.
    if (allWritten) {
        removePendingSaves();
        pendingLeft_ = false;
    }
    return allWritten;
}

void ProfileStorage::replayPendingSaves() {
    const std::string path = pathFor(PENDING_SAVES_FILE);
    pendingLeft_ = false;
    if (!exists(PENDING_SAVES_FILE)) return;
    engine::BackedUpPlist pending = engine::readPlistWithBackup(path);
    // Only a complete pending file is a group to finish; a backup is an older group, long done.
    if (pending.status == engine::PlistReadStatus::Ok && pending.value.isMap()) {
        const engine::VariantMap& root = pending.value.asValueMap();
        const engine::VariantMap& files =
            root.count(FILES_SECTION) ? root.at(FILES_SECTION).asValueMap() : engine::Variant::EmptyMap;
        // Entries hold whole contents and absolute values, so a file that was already written
        // before the interruption can be written again with the same result.
        bool allWritten = true;
        std::size_t count = 0;
        replaying_ = true;
        if (auto order = root.find(ORDER_SECTION); order != root.end()) {
            for (const engine::Variant& name : order->second.asValueList()) {
                auto file = files.find(name.asString());
                // Happens for a file superseded after the group failed: supersedePending drops its
                // entry but leaves its name in the order list.
                if (file == files.end()) continue;
                allWritten = writeNow(file->first, file->second.asValueMap()) && allWritten;
                ++count;
            }
        }
        replaying_ = false;
        if (auto settings = root.find(SETTINGS_SECTION); settings != root.end() && settings->second.isMap())
            allWritten = applySettings(settings->second.asValueMap()) && allWritten;
        engine::Log::info("Profile: finished " + std::to_string(count) + " interrupted saves");
        if (!allWritten) {
            pendingLeft_ = true;
            return;
        }
    }
    // Also reached when only a backup or an unreadable pending file was found; that is deleted
    // without being applied.
    removePendingSaves();
}

void ProfileStorage::removePendingSaves() const {
    const std::string path = pathFor(PENDING_SAVES_FILE);
    // The backup goes first: left alone it would read as a pending group once the file is gone.
    std::error_code ec;
    std::filesystem::remove(engine::backupPathFor(path), ec);
    std::filesystem::remove(path, ec);
}

}  // namespace ww
