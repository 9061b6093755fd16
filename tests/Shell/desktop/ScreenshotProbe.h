#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Types.h"
#include "media/ImageDecoder.h"

namespace screenshottest {

struct Rgb {
    int r, g, b;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PNG written by --screenshot, read at design points (y up; one point is one pixel in a
// 1024 x 768 window).
class Screenshot {
public:
    bool load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        image_ = engine::decodeImage(bytes.data(), bytes.size());
        return image_.ok() && image_.width > 0;
    }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Rgb at(float x, float y) const {
        const int px = static_cast<int>(x), py = image_.height - 1 - static_cast<int>(y);
        const uint8_t* p = &image_.pixels[(static_cast<std::size_t>(py) * image_.width + px) * 4];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box around `centre` satisfy `test`.
    template <class Test>
    int count(engine::Vec2 centre, float halfWidth, float halfHeight, Test test) const {
        int n = 0;
        for (float y = centre.y - halfHeight; y <= centre.y + halfHeight; ++y)
            for (float x = centre.x - halfWidth; x <= centre.x + halfWidth; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }

private:
    engine::DecodedImage image_;
};

inline testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 8) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected about ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Script lines: a tap at a design point, a key by its name, at a frame.
inline std::string tap(int frame, engine::Vec2 at) {
    return "frame " + std::to_string(frame) + " tap " + std::to_string(static_cast<int>(at.x)) + " " +
           std::to_string(static_cast<int>(at.y)) + "\n";
}
inline std::string key(int frame, const std::string& name) {
    return "frame " + std::to_string(frame) + " key " + name + "\n";
}

// One run of the game: what it is given and how long it runs.
struct GameRun {
    std::string options{};  // more command-line options: a level, a hero, --dev, ...
    std::string script{};   // timed taps and keys; none when empty
    int frames = 0;
    std::string frameTime = "0.0166667";  // seconds per frame, as --fixed-dt takes it
    std::filesystem::path data{};         // the data folder; `name`-data in the test's folder when empty
};

// Runs fresh games in a real window on a virtual display (Xvfb with Mesa's software renderer), each
// with a script of taps and keys for a number of frames, and loads the last picture of each. Skips
// when the program, xvfb-run or the display is missing.
class ScriptedRunTest : public testing::Test {
protected:
    // `folder` under the build's test data, emptied: one per test that may run beside another.
    void prepare(const std::string& folder) {
        program_ = std::filesystem::path(WW_BINARY_DIR) / "wallwarden";
        if (!std::filesystem::exists(program_))
            GTEST_SKIP() << "the wallwarden program is not built in " << WW_BINARY_DIR;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP()
                << "xvfb-run is not installed (Debian: xvfb xauth libgl1-mesa-dri); ./test installs it";
        dir_ = std::filesystem::path(WW_BINARY_DIR) / "test-data" / folder;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (std::system(
                ("xvfb-run -a -s '-screen 0 1280x800x24' true >'" + (dir_ / "xvfb.log").string() + "' 2>&1")
                    .c_str()) != 0)
            GTEST_SKIP() << "Xvfb cannot start here: " << readFile(dir_ / "xvfb.log");
    }
    // Runs the game as `run` says, with the fixture's seed and settings; loads its last picture
    // and keeps its log in `lastLog_`.
    void play(const std::string& name, const GameRun& run, Screenshot& shot) {
        std::string scriptOption;
        if (!run.script.empty()) {
            const std::filesystem::path scriptFile = dir_ / (name + ".script");
            std::ofstream(scriptFile) << run.script;
            scriptOption = " --script '" + scriptFile.string() + "'";
        }
        const std::string png = (dir_ / (name + ".png")).string(), log = (dir_ / (name + ".log")).string();
        const std::filesystem::path data = run.data.empty() ? dir_ / (name + "-data") : run.data;
        if (!settings_.empty()) {
            std::filesystem::create_directories(data);
            std::filesystem::copy_file(settings_, data / "UserDefault.plist",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const std::string command =
            "cd '" WW_SOURCE_DIR
            "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
            "xvfb-run -a -s '-screen 0 1280x800x24' '" +
            program_.string() + "' --window 1024x768 --seed " + std::to_string(seed_) + " --fixed-dt " +
            run.frameTime + " " + run.options + " --frames " + std::to_string(run.frames) + scriptOption +
            " --screenshot '" + png + "' --data-dir '" + data.string() + "' >'" + log + "' 2>&1";
        const int exitCode = std::system(command.c_str());
        lastLog_ = readFile(log);
        ASSERT_EQ(exitCode, 0) << lastLog_;
        if (lastLog_.find("built without SDL2") != std::string::npos) GTEST_SKIP() << "built without SDL2";
        if (rejectDataErrors_) {
            EXPECT_EQ(lastLog_.find("E/assert"), std::string::npos) << lastLog_;
        }
        ASSERT_TRUE(shot.load(png)) << lastLog_;
        ASSERT_EQ(shot.width(), 1024);
        ASSERT_EQ(shot.height(), 768);
    }
    // The same with the usual frame time and data folder.
    void play(const std::string& name, const std::string& options, const std::string& script, int frames,
              Screenshot& shot, std::string* logText = nullptr) {
        play(name, GameRun{.options = options, .script = script, .frames = frames}, shot);
        if (logText) *logText = lastLog_;
    }
    static std::string tap(int frame, engine::Vec2 at) { return screenshottest::tap(frame, at); }
    static std::string key(int frame, const std::string& name) { return screenshottest::key(frame, name); }

    std::filesystem::path program_, dir_;
    int seed_ = 1;  // --seed of every run
    // The user settings each run starts with (a path under the sources), none when empty.
    std::filesystem::path settings_;
    bool rejectDataErrors_ = false;  // a data error in the run's log fails the test
    std::string lastLog_;            // the log of the last run
};

}  // namespace screenshottest
