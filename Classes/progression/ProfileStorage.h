#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Variant.h"

namespace ww {

// The files of one profile directory. Every write goes through the engine's safe write
// (temporary file, flush, backup, rename); every read falls back to the backup.
//
// Saves that belong together (an item leaving the inventory and entering the hero's equipment)
// can be grouped: the files of a group are first written together into one pending-saves file,
// then to their own files, then the pending-saves file is removed. A crash before the pending
// file is complete leaves every file as it was; a crash after it is repaired by
// replayPendingSaves() on the next launch. Either way no item is lost or duplicated.
//
// Values of the user-settings store (currencies, counters) can join a group the same way: the
// pending-saves file holds their new absolute values, and the store is changed and flushed only
// after the group's files, so a payment and what it buys land together or not at all.
//
// A group whose write failed (a full disk) stays pending for the next launch; a later successful
// write of one of its files or settings supersedes that part of it, so a replay never puts older
// content over newer.
class ProfileStorage {
public:
    static constexpr const char* PENDING_SAVES_FILE = "PendingSaves.plist";

    // `directory` is absolute and ends with "/".
    explicit ProfileStorage(std::string directory);

    const std::string& getDirectory() const { return directory_; }
    std::string pathFor(const std::string& fileName) const { return directory_ + fileName; }

    // Creates the directory (and its parents) when missing.
    bool ensureDirectory() const;
    // The file, or the backup a crash may have left in its place, exists.
    bool exists(const std::string& fileName) const;

    // The file's dictionary. A damaged file is read from its backup and rewritten whole; when the
    // backup is damaged too, the damaged file is kept aside, a line is logged and the piece starts
    // empty. A missing file is empty. Inside a group, a file written by the group reads as written.
    engine::VariantMap read(const std::string& fileName);
    // Writes at once, or at the end of the current group.
    bool write(const std::string& fileName, const engine::VariantMap& dictionary);

    // A value of the user-settings store: read as the open group wrote it, else from the store.
    engine::Variant readSetting(const std::string& key, const engine::Variant& defaultValue) const;
    // Sets and flushes at once, or at the end of the current group. Numbers are stored as
    // floats, integers as integers.
    bool writeSetting(const std::string& key, const engine::Variant& value);

    // Groups nest; the outermost end writes the group's files.
    void beginGroup();
    bool endGroup();
    bool isInGroup() const { return groupDepth_ > 0; }

    // Finishes a group a crash interrupted. Runs before anything is read at load.
    void replayPendingSaves();

    // Simulates a crash after this many writes of the next group reached their targets (each
    // file counts one, the settings store one, after the files); the pending-saves file stays.
    // Negative: no crash.
    static void setCrashAfterGroupWritesForTests(int writeCount);
    // Simulates a failing disk for the next group's own files (not the pending-saves file).
    static void setFailGroupWritesForTests(bool fail);

private:
    bool writeNow(const std::string& fileName, const engine::VariantMap& dictionary);
    bool writeGroup();
    void removePendingSaves() const;
    static bool applySettings(const engine::VariantMap& settings);
    // Drops a file or a setting from a group left pending, now that newer content is saved.
    void supersedePending(const char* section, const std::string& name);
    // Adds to the open group the parts of the pending group on disk that it does not replace.
    void carryOverPending();

    std::string directory_;
    int groupDepth_ = 0;
    // Files of the open group in the order they were first written, with their latest content.
    std::vector<std::string> groupOrder_;
    std::map<std::string, engine::VariantMap> groupFiles_;
    engine::VariantMap groupSettings_;
    // A failed group's pending file is on disk (checked at load; set again when a group fails).
    bool pendingLeft_ = false;
    bool replaying_ = false;
};

// Keeps a storage group open for the lifetime of the scope.
class ScopedSaveGroup {
public:
    explicit ScopedSaveGroup(ProfileStorage& storage) : storage_(storage) { storage_.beginGroup(); }
    ~ScopedSaveGroup() { storage_.endGroup(); }
    ScopedSaveGroup(const ScopedSaveGroup&) = delete;
    ScopedSaveGroup& operator=(const ScopedSaveGroup&) = delete;

private:
    ProfileStorage& storage_;
};

}  // namespace ww
