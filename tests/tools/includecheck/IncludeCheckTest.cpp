#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace {

struct CheckRun {
    int exitCode = -1;
    std::set<std::string> reports;
};

CheckRun runIncludeCheck(const std::string& root) {
    CheckRun run;
    const std::string command = std::string(WW_PYTHON3) + " " + WW_INCLUDECHECK + " " + root + " --quiet";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string line;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.reports.insert(line);
            line.clear();
        }
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every violation planted in the fixture tree, by the place it is reported. The fixture also holds
// includes that are allowed (the root including subsystems, the entry point including the root,
// headers of one layer, an include outside the tree) and must stay silent.
const char* const PLANTED_VIOLATIONS[] = {
    "Engine/base/GameLeak.h:3: the engine includes Classes/app/Thing.h",
    "Engine/base/ShellLeak.cpp:2: the engine includes Shell/core/Window.h",
    "Shell/core/Loop.cpp:3: the shell includes Classes/app/Thing.h",
    "Classes/units/Unit.cpp:3: includes the application root Classes/app/GameApplication.h",
    "Classes/units/Spawner.h:3: includes the application root Classes/app/GameRegistry.h",
    "Classes/units/RingA.h:3: headers include each other: Classes/units/RingA.h:3 -> "
    "Classes/units/RingB.h:3 -> Classes/units/RingC.h:4 -> Classes/units/RingA.h",
};

TEST(IncludeCheck, ReportsEachPlantedViolationByFileAndLineAndNothingElse) {
    const CheckRun run = runIncludeCheck(std::string(WW_SOURCE_DIR) + "/tests/fixtures/includecheck");
    EXPECT_EQ(run.exitCode, 1);
    std::set<std::string> unmatched = run.reports;
    for (const char* expected : PLANTED_VIOLATIONS) {
        bool found = false;
        for (auto it = unmatched.begin(); it != unmatched.end(); ++it) {
            if (it->rfind(expected, 0) == 0) {
                unmatched.erase(it);
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << "not reported: " << expected;
    }
    for (const std::string& extra : unmatched) ADD_FAILURE() << "reported an allowed include: " << extra;
}

}  // namespace
