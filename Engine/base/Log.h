#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string tag;  // "assert" for data and programming errors, else the subsystem ("engine", ...)
    std::string message;
};

// One process-wide log. Lines go to stderr (and to an optional file); tests install a capture.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void write(LogLevel level, std::string_view tag, std::string message);
    static void info(std::string message) { write(LogLevel::Info, "engine", std::move(message)); }
    static void warning(std::string message) { write(LogLevel::Warning, "engine", std::move(message)); }
    static void error(std::string message) { write(LogLevel::Error, "engine", std::move(message)); }

    // The assertion line of data and programming errors: "<file> function:<function> line:<line>".
    // `detail`, when given, follows as a second line at debug level.
    static void assertion(const char* file, const char* function, int line, std::string_view detail = {});

    // Replaces where lines go (nullptr restores stderr). Returns the previous sink.
    static Sink setSink(Sink sink);
    // Also appends every line to this file (empty path: none).
    static void setFile(const std::string& path);
    // Lines below this level are dropped (the default is Info; WW_LOG_LEVEL=debug lowers it).
    static void setMinimumLevel(LogLevel level);
};

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Collects log records while alive (tests use it to assert that a data error was reported).
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool alsoPrint = false);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    std::size_t assertionCount() const;
    // True when some record's message contains `text`.
    bool contains(std::string_view text) const;
    void clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
    Log::Sink previous_;
    bool alsoPrint_;
};

}  // namespace engine

#define ENGINE_LOG(...) ::engine::Log::info(::engine::format(__VA_ARGS__))
#define ENGINE_LOG_ERROR(...) ::engine::Log::error(::engine::format(__VA_ARGS__))
// Reports a data or programming error: the assertion line, then execution goes on.
#define WW_ASSERT_FAIL(...) \
    ::engine::Log::assertion(__FILE__, __func__, __LINE__, ::engine::format("" __VA_ARGS__))
// Evaluates `cond`; when false reports the assertion line. Usable in conditions:
//     if (!WW_CHECK(dict.count("Name"), "missing Name")) return nullptr;
#define WW_CHECK(cond, ...)                                                                              \
    ((cond) ? true                                                                                       \
            : (::engine::Log::assertion(__FILE__, __func__, __LINE__, ::engine::format("" __VA_ARGS__)), \
               false))
