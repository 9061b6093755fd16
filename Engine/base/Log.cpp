/*
 * Formats log lines and sends them either to an installed sink or to stderr and the optional file.
 * All settings live in one mutex-guarded state, created on first use. Log::write picks the
 * destination under the lock, and ScopedLogCapture works by swapping its own sink in and putting
 * the previous one back when it ends.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::unique_ptr<std::ofstream> file;
    LogLevel minimum = LogLevel::Info;
    LogState() {
        // Read once, when the state is first used; values other than "debug" and "error" leave the
        // level at Info.
        const char* level = std::getenv("WW_LOG_LEVEL");
        if (level && std::strcmp(level, "debug") == 0) minimum = LogLevel::Debug;
        if (level && std::strcmp(level, "error") == 0) minimum = LogLevel::Error;
    }
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

void printRecord(const LogRecord& record, std::ofstream* file) {
    std::fprintf(stderr, "%s/%s: %s\n", levelName(record.level), record.tag.c_str(), record.message.c_str());
    if (file) *file << levelName(record.level) << '/' << record.tag << ": " << record.message << '\n';
}

}  // namespace

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up the argument list it is given, so it works on a copy and the
    // writing pass gets the original.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        // vsnprintf needs room for the terminator; the extra byte falls on the string's own
        // trailing zero. An empty or failed result skips this and returns "".
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    va_end(args);
    return out;
}

void Log::write(LogLevel level, std::string_view tag, std::string message) {
    LogState& s = state();
    LogRecord record{level, std::string(tag), std::move(message)};
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The minimum level applies only without a sink; an installed sink receives debug lines
        // too.
        if (level < s.minimum && !s.sink) return;
        // Copied so that it can run after the lock is released: a sink that logs or calls setSink
        // would otherwise deadlock on this non-recursive mutex.
        sink = s.sink;
        if (!sink) {
            // Printing under the lock keeps lines from different threads from mixing.
            printRecord(record, s.file.get());
            return;
        }
    }
    sink(record);
}

void Log::assertion(const char* file, const char* function, int line, std::string_view detail) {
    write(LogLevel::Error, "assert", format("%s function:%s line:%d", file, function, line));
    if (!detail.empty()) write(LogLevel::Debug, "assert", std::string(detail));
}

Log::Sink Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // After the swap the parameter holds the previous sink, which is what gets returned.
    std::swap(s.sink, sink);
    return sink;
}

void Log::setFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Closes the current file even when the new path is empty.
    s.file.reset();
    if (!path.empty()) s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

void Log::setMinimumLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.minimum = level;
}

ScopedLogCapture::ScopedLogCapture(bool alsoPrint) : alsoPrint_(alsoPrint) {
    // The sink holds a pointer to this object, so it must be removed before the object dies.
    previous_ = Log::setSink([this](const LogRecord& record) {
        records_.push_back(record);
        if (alsoPrint_ && record.level >= LogLevel::Info) printRecord(record, nullptr);
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    // Nested captures must end in reverse order, or a sink of a dead capture would be reinstalled.
    Log::setSink(previous_);
}

std::size_t ScopedLogCapture::assertionCount() const {
    std::size_t n = 0;
    // The debug-level detail record shares the tag, so checking the level counts each failure
    // once.
    for (const auto& r : records_) n += (r.tag == "assert" && r.level == LogLevel::Error);
    return n;
}

bool ScopedLogCapture::contains(std::string_view text) const {
    for (const auto& r : records_)
        if (r.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
