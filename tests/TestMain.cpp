#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Ref.h"

namespace {

// Objects autoreleased by one test are released when it ends, as the end of a frame would.
class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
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
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return RUN_ALL_TESTS();
}
