#pragma once

#include <string>
#include <string_view>

#include "base/Variant.h"

namespace engine {

// Saving never loses data. A write goes to "<file>.tmp" in the same directory and is flushed to
// disk; then the current file is kept as "<file>.bak" (a hard link, or a copy) and the temporary
// file is renamed over the file. A crash at any point leaves the old content at <file> or, at
// worst, in <file>.bak. Returns false (with a log line) when the write did not happen.
bool writeFileSafely(const std::string& path, std::string_view bytes);

std::string temporaryPathFor(const std::string& path);
std::string backupPathFor(const std::string& path);

enum class PlistReadStatus {
    Ok,                   // the file itself was read
    RecoveredFromBackup,  // the file was missing or damaged; "<file>.bak" was read
    Missing,              // neither the file nor its backup exists
    Damaged,              // nothing readable: the damaged file was moved aside
};
const char* plistReadStatusName(PlistReadStatus status);

struct BackedUpPlist {
    PlistReadStatus status = PlistReadStatus::Missing;
    Variant value;               // null unless Ok or RecoveredFromBackup
    std::string movedAsidePath;  // where a damaged file went ("<file>.damaged-<unix time>")
};

// Reads a property list written by writeFileSafely, falling back to its backup. A damaged main
// file is moved aside, so that the next save cannot turn the good backup into a copy of it;
// when the backup is damaged as well, the status is Damaged, a copy of the backup is set aside
// too, and the caller starts empty.
// Every outcome but Ok and Missing is logged.
BackedUpPlist readPlistWithBackup(const std::string& path);

// Crash simulation for tests: the next writes stop at the given point as if the process died.
enum class SafeWriteCrashPoint {
    None,
    DuringTemporaryWrite,  // half of the bytes reach "<file>.tmp"
    BeforeRename,          // the temporary file and the backup are complete, no rename
};
void setSafeWriteCrashPointForTests(SafeWriteCrashPoint point);

}  // namespace engine
