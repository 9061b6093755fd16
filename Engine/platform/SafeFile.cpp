/*
 * Replaces a file so that its old content survives a failed write, and reads property lists back
 * with a fallback to the previous copy. A write passes through a flushed temporary file, a backup
 * of the current file and a rename, in that order, so the target path never holds a half-written
 * file. A read tries the main file first and its backup second, and renames or links unreadable
 * files to a fresh name instead of deleting them. Both directions rely on the same ".bak" name, so
 * what a read moves away decides what the next write does to the backup.
 */
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/Clock.h"
#include "base/Log.h"
#include "platform/Plist.h"

namespace engine {

namespace {

// Shared by the whole process and not cleared after a write, so a test must set None again itself.
SafeWriteCrashPoint crashPoint = SafeWriteCrashPoint::None;

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// "save/a.plist" gives "save", "/a.plist" gives "/" and a bare "a.plist" gives ".", so the result
// can be opened as a directory in each case.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() may accept fewer bytes than asked, so the loop advances by what was taken and repeats;
// an interrupted call is retried.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes and flushes a whole file (not atomically: used for temporary files and backup copies).
bool writeAndSync(const std::string& path, std::string_view bytes, std::size_t limit) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes.data(), std::min(limit, bytes.size())) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the write or the flush
    // failed.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// On false, `out` may hold the part read before the error.
bool readWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// The rename changes the directory, not the file, so it needs its own flush to outlast a power
// loss. Failure is not reported, because the new file is already in place.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Keeps the current file as the backup. A hard link costs nothing and is atomic; file systems
// without links get a flushed copy.
bool linkOrCopy(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::string content;
    return readWhole(from, content) && writeAndSync(to, content, content.size());
}

bool keepAsBackup(const std::string& path) {
    // link() fails when its target exists, so the previous backup has to go first; the main file
    // is still intact at this point.
    const std::string backup = backupPathFor(path);
    ::unlink(backup.c_str());
    return linkOrCopy(path, backup);
}

std::string reason() {
    return std::strerror(errno);
}

// An unreadable file and one that fails to parse both give nullopt.
std::optional<Variant> readPlistFile(const std::string& path) {
    std::string content;
    if (!readWhole(path, content)) return std::nullopt;
    PlistResult result = PlistReader::parse(content);
    if (!result.ok) return std::nullopt;
    return std::move(result.value);
}

// Puts a damaged file under "<file>.damaged-<unix time>"; with `keepOriginal` a link or copy is
// made and the file stays where it is.
std::string setAside(const std::string& path, bool keepOriginal = false) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(Clock::get().now()));
    std::string target = base;
    // rename() would silently replace an earlier file set aside in the same second. If
    // "a.damaged-100" is taken, "a.damaged-100-2" is tried next, then "-3".
    for (int n = 2; exists(target); ++n) target = base + "-" + std::to_string(n);
    if (keepOriginal ? !linkOrCopy(path, target) : ::rename(path.c_str(), target.c_str()) != 0) {
        Log::error("Could not set damaged file " + path + " aside: " + reason());
        return {};
    }
    return target;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}
std::string backupPathFor(const std::string& path) {
    return path + ".bak";
}

void setSafeWriteCrashPointForTests(SafeWriteCrashPoint point) {
    crashPoint = point;
}

bool writeFileSafely(const std::string& path, std::string_view bytes) {
    const std::string temporary = temporaryPathFor(path);
    // With 101 bytes this crash point writes 50, then returns with the temporary file left behind,
    // as a dead process would.
    const bool partial = crashPoint == SafeWriteCrashPoint::DuringTemporaryWrite;
    if (!writeAndSync(temporary, bytes, partial ? bytes.size() / 2 : bytes.size())) {
        Log::error("Could not write " + temporary + ": " + reason());
        ::unlink(temporary.c_str());
        return false;
    }
    if (partial) return false;
    // A first save has no current file, so any existing backup is left untouched.
    if (exists(path) && !keepAsBackup(path)) {
        // Without a backup the old content would be lost if the new file turned out damaged.
        Log::error("Could not keep a backup of " + path + ": " + reason());
        ::unlink(temporary.c_str());
        return false;
    }
    if (crashPoint == SafeWriteCrashPoint::BeforeRename) return false;
    // Until this succeeds `path` still names the old content; afterwards that content lives on
    // only under the backup name.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::error("Could not replace " + path + ": " + reason());
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
}

const char* plistReadStatusName(PlistReadStatus status) {
    switch (status) {
        case PlistReadStatus::Ok:
            return "Ok";
        case PlistReadStatus::RecoveredFromBackup:
            return "RecoveredFromBackup";
        case PlistReadStatus::Missing:
            return "Missing";
        case PlistReadStatus::Damaged:
            return "Damaged";
    }
    return "?";
}

BackedUpPlist readPlistWithBackup(const std::string& path) {
    BackedUpPlist result;
    const bool mainExists = exists(path);
    if (mainExists) {
        if (auto value = readPlistFile(path)) {
            result.status = PlistReadStatus::Ok;
            result.value = std::move(*value);
            return result;
        }
    }

    const std::string backup = backupPathFor(path);
    const bool backupExists = exists(backup);
    if (backupExists) {
        if (auto value = readPlistFile(backup)) {
            result.status = PlistReadStatus::RecoveredFromBackup;
            result.value = std::move(*value);
            // With the damaged file gone, the next save finds nothing to back up and leaves the
            // good backup alone.
            if (mainExists) result.movedAsidePath = setAside(path);
            Log::error(
                "Saved file " + path + (mainExists ? " is damaged" : " is missing") + ": read its backup" +
                (result.movedAsidePath.empty() ? "" : ", damaged file kept as " + result.movedAsidePath));
            return result;
        }
    }

    if (!mainExists && !backupExists) return result;  // Missing: a first launch, not an error

    result.status = PlistReadStatus::Damaged;
    // When only the backup exists, it is the file that gets moved.
    result.movedAsidePath = setAside(mainExists ? path : backup);
    // The damaged backup stays in place until the second save from now replaces it: keep it too.
    std::string keptBackup = mainExists && backupExists ? setAside(backup, true) : std::string();
    Log::error("Saved file " + path +
               " and its backup are unreadable; starting empty, damaged file kept as " +
               result.movedAsidePath + (keptBackup.empty() ? "" : ", damaged backup kept as " + keptBackup));
    return result;
}

}  // namespace engine
