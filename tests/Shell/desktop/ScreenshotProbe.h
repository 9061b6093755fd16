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

}  // namespace screenshottest
