#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/Log.h"

// The listener of tests/TestMain.cpp, seen from outside: each probe below runs in a child run of
// this test program and must pass or fail as its name says. The probes are disabled so that the
// suite itself never runs them.
namespace {

TEST(UnexpectedDataErrorProbe, DISABLED_AssertionOutsideACapture) {
    WW_ASSERT_FAIL("probe: a broken fixture");
}

TEST(UnexpectedDataErrorProbe, DISABLED_ErrorLineOutsideACapture) {
    ENGINE_LOG_ERROR("probe: %s", "a damaged file");
}

TEST(UnexpectedDataErrorProbe, DISABLED_AssertionInsideACapture) {
    engine::ScopedLogCapture capture;
    WW_ASSERT_FAIL("probe: an expected data error");
    EXPECT_EQ(capture.assertionCount(), 1u);
}

TEST(UnexpectedDataErrorProbe, DISABLED_WarningAndInfoOnly) {
    engine::Log::warning("probe: a warning");
    engine::Log::info("probe: an information");
}

struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

ProbeRun runProbe(const std::string& name) {
    // This test program itself (in popen, /proc/self/exe would be the shell).
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        self + " --gtest_also_run_disabled_tests --gtest_filter=UnexpectedDataErrorProbe." + name + " 2>&1";
    ProbeRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(UnexpectedDataError, FailsTheTestUnlessACaptureTookTheLine) {
    struct Case {
        const char* probe;
        bool fails;
        const char* reported;  // in the failure, when it fails
    };
    const Case cases[] = {
        {"DISABLED_AssertionOutsideACapture", true, "D/assert: probe: a broken fixture"},
        {"DISABLED_ErrorLineOutsideACapture", true, "E/engine: probe: a damaged file"},
        {"DISABLED_AssertionInsideACapture", false, nullptr},
        {"DISABLED_WarningAndInfoOnly", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        const ProbeRun run = runProbe(c.probe);
        EXPECT_NE(run.output.find("1 test from"), std::string::npos) << run.output;  // the probe ran
        EXPECT_EQ(run.exitCode, c.fails ? 1 : 0) << run.output;
        if (c.fails) {
            EXPECT_NE(run.output.find("logged a data error outside a ScopedLogCapture"), std::string::npos);
            EXPECT_NE(run.output.find(c.reported), std::string::npos) << run.output;
        }
    }
}

}  // namespace
