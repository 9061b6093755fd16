/*
 * Checks that the decoder turns image bytes into exact RGBA pixels or refuses them without leaving
 * any pixels or size behind. Valid PNG input comes from the test encoder, while damaged input is
 * cut from real images or put together from hand-made chunks with `pngChunk` and `header`. A last
 * pass decodes the PNG and JPEG files of the resource folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/media/MediaTestSupport.h"
#include "media/ImageDecoder.h"

namespace engine {
namespace {

// Binary mode keeps line-end bytes unchanged. A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

DecodedImage decode(const std::string& bytes) {
    return decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // `0u - (crc & 1)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores its numbers: 8 becomes the bytes 0, 0, 0, 8.
std::string bigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A chunk with its length and CRC, as a damaged but well-framed file would have it.
std::string pngChunk(const std::string& type, const std::string& data) {
    // The CRC covers the type and the data but not the length.
    return bigEndian(static_cast<uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

std::string header(uint32_t width, uint32_t height) {
    // The explicit length of 5 is needed because the literal contains zero bytes; without it the
    // string would end after two.
    return pngChunk("IHDR", bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5));
}

const std::filesystem::path kSource = WW_SOURCE_DIR;

struct DamagedImage {
    const char* name;
    std::string bytes;
};

// Every kind of damage gives a refusal with a reason and no pixels: never a crash, never a
// partial picture.
TEST(ImageDecoder, DamagedImagesAreRefused) {
    const std::string png = testing::encodePng(8, 8, testing::solidPixels(8, 8, {1, 2, 3, 4}));
    const std::string jpeg = readFile(kSource / "GameResources/LayoutImages/Loading/launch_background.jpg");
    // Stops here if the file was not found, since the JPEG cases below need real bytes to cut.
    ASSERT_GT(jpeg.size(), 1000u);
    std::string badCrc = png;
    // Skips the four letters of the type and flips bits in the third data byte. The stored CRC
    // stays as it was and no longer matches.
    badCrc[badCrc.find("IDAT") + 6] ^= 0x5A;
    // Declares a length near the top of the signed 32-bit range while 16 bytes follow.
    const std::string tooLong =
        kPngSignature + header(8, 8) + bigEndian(0x7FFFFFF0u) + "IDAT" + std::string(16, '\0');
    const DamagedImage cases[] = {
        // The decoder we used before copied from a null pointer on an empty image-data chunk.
        {"EmptyImageDataChunk", readFile(kSource / "tests/fuzz/regressions/image/png-empty-idat.png")},
        {"TruncatedPng", png.substr(0, png.size() - 20)},
        {"BadCrcInImageData", badCrc},
        {"ChunkLengthBeyondTheFile", tooLong},
        {"NoImageData", kPngSignature + header(8, 8) + pngChunk("IEND", "")},
        {"HugeDeclaredSize",
         kPngSignature + header(100000, 100000) + pngChunk("IDAT", "x") + pngChunk("IEND", "")},
        {"TruncatedJpeg", jpeg.substr(0, jpeg.size() / 2)},
        {"JpegHeaderOnly", jpeg.substr(0, 200)},
        {"SignatureOnly", kPngSignature},
        {"NotAnImage", "hello, wall"},
        {"Empty", ""},
    };
    for (const DamagedImage& c : cases) {
        const DecodedImage image = decode(c.bytes);
        EXPECT_FALSE(image.ok()) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_EQ(image.height, 0) << c.name;
    }
}

TEST(ImageDecoder, PngKeepsExactPixelsWithStraightAlpha) {
    std::vector<uint8_t> pixels = testing::solidPixels(3, 2, {200, 100, 50, 128});
    // Pixel 5 is the last of the 3 x 2 image, and offset 3 is its alpha: byte 23.
    pixels[4 * 5 + 3] = 0;  // one transparent pixel keeps its colour
    const DecodedImage image = decode(testing::encodePng(3, 2, pixels));
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Multiplying colour by alpha would show up here: 200 at alpha 128 would turn into about 100.
    EXPECT_EQ(image.pixels, pixels);
}

// The shipped art all decodes, JPEGs with opaque alpha.
TEST(ImageDecoder, DecodesEveryShippedImage) {
    int jpegs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "GameResources")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".jpg") continue;
        const DecodedImage image = decode(readFile(entry.path()));
        // An ASSERT, because the checks below read pixels that a failed decode does not have.
        ASSERT_TRUE(image.ok()) << entry.path() << ": " << image.error;
        EXPECT_GT(image.width, 0);
        EXPECT_EQ(image.pixels.size(), std::size_t(image.width) * image.height * 4) << entry.path();
        if (extension == ".jpg") {
            ++jpegs;
            EXPECT_EQ(image.pixels[3], 255) << entry.path();
        }
    }
    // Without this the opaque-alpha check could pass by never having run.
    EXPECT_GT(jpegs, 0);
}

}  // namespace
}  // namespace engine
