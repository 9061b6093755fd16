#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Ref.h"

namespace {

// Objects autoreleased by one test are released when it ends, as the end of a frame would.
class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
};

// A data error is reported and the game goes on, so a broken fixture or shipped file would pass
// silently. While a test runs, this listener owns the process sink: it prints lines as stderr
// would and fails the test for every assertion or error line. A test that provokes one on purpose
// wraps it in a ScopedLogCapture, which replaces the sink and so keeps the line from reaching here.
// Appended after the result printer: gtest calls OnTestEnd listeners last-first, so the failure is
// recorded before the test's result is printed.
class FailOnUnexpectedDataError : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unexpected_.clear();
        }
        engine::Log::setSink([this](const engine::LogRecord& record) { onRecord(record); });
    }

    void OnTestEnd(const testing::TestInfo&) override {
        engine::Log::setSink(nullptr);
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lines.swap(unexpected_);
        }
        if (lines.empty()) return;
        std::string all;
        for (const std::string& line : lines) all += "\n    " + line;
        ADD_FAILURE() << "the test logged a data error outside a ScopedLogCapture:" << all;
    }

private:
    static const char* levelName(engine::LogLevel level) {
        switch (level) {
            case engine::LogLevel::Debug:
                return "D";
            case engine::LogLevel::Info:
                return "I";
            case engine::LogLevel::Warning:
                return "W";
            case engine::LogLevel::Error:
                return "E";
        }
        return "?";
    }

    void onRecord(const engine::LogRecord& record) {
        const std::string line =
            std::string(levelName(record.level)) + "/" + record.tag + ": " + record.message;
        const bool unexpectedError = record.level == engine::LogLevel::Error;
        // The detail of an assertion follows it at debug level: keep it with the failure.
        const bool assertionDetail = record.tag == "assert" && record.level == engine::LogLevel::Debug;
        if (record.level >= engine::LogLevel::Info) std::fprintf(stderr, "%s\n", line.c_str());
        if (!unexpectedError && !assertionDetail) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (unexpectedError || !unexpected_.empty()) unexpected_.push_back(line);
    }

    std::mutex mutex_;
    std::vector<std::string> unexpected_;
};

// ctest runs every test in its own process, many at once: each process gets its own writable
// folder so that saves and settings of parallel tests never meet.
class PrivateDataDir {
public:
    PrivateDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ww-test-data-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
            ::setenv("WW_DATA_DIR", (path_ + "/").c_str(), 1);
        }
    }
    ~PrivateDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    PrivateDataDir dataDir;
    testing::InitGoogleTest(&argc, argv);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    // OnTestEnd runs last-first: the pool drains before the log is judged, so the destructors of a
    // test's objects are judged with it.
    listeners.Append(new FailOnUnexpectedDataError);
    listeners.Append(new DrainPoolAfterEachTest);
    return RUN_ALL_TESTS();
}
