// Every file kept under tests/fuzz/regressions/<target>/ goes through its target, as in a fuzz
// run: a fault a fuzzer once found stays fixed. Run under ./test --sanitize for the full check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "base/Log.h"
#include "fuzz/FuzzTarget.h"

namespace fuzz {
// Test names and failure messages show the target's name.
void PrintTo(const FuzzTargetInfo& target, std::ostream* out) {
    *out << target.name;
}
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

fs::path regressionsFolder() {
    return fs::path(WW_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
}

class FuzzRegressionTest : public testing::TestWithParam<fuzz::FuzzTargetInfo> {};

TEST_P(FuzzRegressionTest, KeptInputsRunCleanly) {
    fuzz::prepareEngine();
    const fs::path folder = regressionsFolder() / GetParam().name;
    if (!fs::is_directory(folder)) return;  // nothing found yet
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // Damaged files are reported as data errors; the point here is only that they are survived.
        engine::ScopedLogCapture log;
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        fuzz::finishInput();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, testing::ValuesIn(fuzz::registeredTargets()),
                         [](const testing::TestParamInfo<fuzz::FuzzTargetInfo>& info) {
                             return info.param.name;
                         });

// A folder without a target would never run: its files must belong to one.
TEST(FuzzRegressionFolders, EachFolderHasItsTarget) {
    std::set<std::string> names;
    for (const fuzz::FuzzTargetInfo& target : fuzz::registeredTargets()) names.insert(target.name);
    for (const auto& entry : fs::directory_iterator(regressionsFolder())) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
    }
}

}  // namespace
