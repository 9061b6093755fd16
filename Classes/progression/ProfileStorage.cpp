#include "progression/ProfileStorage.h"

#include <filesystem>
#include <system_error>

#include "app/FileUtilsExtension.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/SafeFile.h"

namespace ww {

namespace {

int crashAfterGroupWrites = -1;

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

void ProfileStorage::setCrashAfterGroupWritesForTests(int fileCount) {
    crashAfterGroupWrites = fileCount;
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
    if (!groupFiles_.count(fileName)) groupOrder_.push_back(fileName);
    groupFiles_[fileName] = dictionary;
    return true;
}

bool ProfileStorage::writeNow(const std::string& fileName, const engine::VariantMap& dictionary) const {
    ensureDirectory();
    return FileUtilsExtension::getInstance().writeToFile(dictionary, pathFor(fileName));
}

void ProfileStorage::beginGroup() {
    ++groupDepth_;
}

bool ProfileStorage::endGroup() {
    if (!WW_CHECK(groupDepth_ > 0, "endGroup without beginGroup")) return false;
    if (--groupDepth_ > 0) return true;
    bool written = writeGroup();
    groupOrder_.clear();
    groupFiles_.clear();
    return written;
}

bool ProfileStorage::writeGroup() {
    if (groupOrder_.empty()) return true;
    engine::VariantMap files;
    engine::VariantList order;
    for (const std::string& name : groupOrder_) {
        files[name] = groupFiles_[name];
        order.emplace_back(name);
    }
    const bool pendingWritten = writeNow(PENDING_SAVES_FILE, {{"Files", files}, {"Order", order}});
    if (!pendingWritten)
        engine::Log::error("Profile: could not write the pending saves; writing the files one by one");

    bool allWritten = pendingWritten;
    int count = 0;
    for (const std::string& name : groupOrder_) {
        if (count++ == crashAfterGroupWrites) {
            crashAfterGroupWrites = -1;
            return false;
        }
        allWritten = writeNow(name, groupFiles_[name]) && allWritten;
    }
    // A file that failed keeps the pending saves for the next launch to finish.
    if (allWritten) removePendingSaves();
    return allWritten;
}

void ProfileStorage::replayPendingSaves() {
    const std::string path = pathFor(PENDING_SAVES_FILE);
    if (!exists(PENDING_SAVES_FILE)) return;
    engine::BackedUpPlist pending = engine::readPlistWithBackup(path);
    // Only a complete pending file is a group to finish; a backup is an older group, long done.
    if (pending.status == engine::PlistReadStatus::Ok && pending.value.isMap()) {
        const engine::VariantMap& root = pending.value.asValueMap();
        const engine::VariantMap& files =
            root.count("Files") ? root.at("Files").asValueMap() : engine::Variant::EmptyMap;
        bool allWritten = true;
        std::size_t count = 0;
        if (auto order = root.find("Order"); order != root.end()) {
            for (const engine::Variant& name : order->second.asValueList()) {
                auto file = files.find(name.asString());
                if (file == files.end()) continue;
                allWritten = writeNow(file->first, file->second.asValueMap()) && allWritten;
                ++count;
            }
        }
        engine::Log::info("Profile: finished " + std::to_string(count) + " interrupted saves");
        if (!allWritten) return;
    }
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
