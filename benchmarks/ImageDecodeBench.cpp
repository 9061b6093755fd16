// Decode time of the shipped art (every PNG and JPEG under GameResources/): our decoder (libpng
// and libjpeg-turbo) against stb_image, which the engine used before. Each iteration decodes
// every file once to RGBA8; the files are read into memory first.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Figures.h"
#include "media/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

// One art file in memory; the flag decides whether the PNG or the JPEG benchmarks decode it.
struct ArtFile {
    std::string bytes;
    bool jpeg = false;
};

// The files are read on the first call and kept, so the benchmarks share one copy and later passes
// touch no disk.
const std::vector<ArtFile>& shippedArt() {
    static const std::vector<ArtFile> files = [] {
        std::vector<ArtFile> found;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(WW_SOURCE_DIR) + "/GameResources")) {
            const std::string extension = entry.path().extension().string();
            // The match is exact and case-sensitive: a file ending in ".jpeg" or ".PNG" is not
            // measured.
            if (extension != ".png" && extension != ".jpg") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            found.push_back({std::string(std::istreambuf_iterator<char>(in), {}), extension == ".jpg"});
        }
        return found;
    }();
    return files;
}

// The pointer leads into the file's own string and is valid as long as that string is unchanged.
const uint8_t* bytesOf(const ArtFile& file) {
    return reinterpret_cast<const uint8_t*>(file.bytes.data());
}

// Decode takes an ArtFile and returns its pixel count, so both decoders run through the same loop
// and differ in nothing but the call.
template <class Decode>
void decodeArt(benchmark::State& state, bool jpeg, Decode decode) {
    std::size_t pixels = 0;
    for (auto _ : state) {
        // Starts again at each pass, so the counter reports one pass: files of 100x50 and 20x10
        // give 5200 however many iterations ran.
        pixels = 0;
        for (const ArtFile& file : shippedArt())
            if (file.jpeg == jpeg) pixels += decode(file);
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

std::size_t ourDecode(const ArtFile& file) {
    engine::DecodedImage image = engine::decodeImage(bytesOf(file), file.bytes.size());
    // Keeps the compiler from dropping a decode whose pixels nobody reads.
    benchmark::DoNotOptimize(image.pixels.data());
    // Widening the width first makes the product a size_t, not an int that could overflow.
    return std::size_t(image.width) * image.height;
}

std::size_t stbDecode(const ArtFile& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so the output matches RGBA8;
    // channels receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytesOf(file), static_cast<int>(file.bytes.size()), &width, &height,
                                          &channels, 4);
    benchmark::DoNotOptimize(data);
    stbi_image_free(data);
    return std::size_t(width) * height;
}

void BM_DecodeShippedPng(benchmark::State& state) {
    decodeArt(state, false, ourDecode);
}
BENCHMARK(BM_DecodeShippedPng)->Unit(benchmark::kMillisecond);

void BM_DecodeShippedPngStb(benchmark::State& state) {
    decodeArt(state, false, stbDecode);
}
BENCHMARK(BM_DecodeShippedPngStb)->Unit(benchmark::kMillisecond);

void BM_DecodeShippedJpeg(benchmark::State& state) {
    decodeArt(state, true, ourDecode);
}
BENCHMARK(BM_DecodeShippedJpeg)->Unit(benchmark::kMillisecond);

void BM_DecodeShippedJpegStb(benchmark::State& state) {
    decodeArt(state, true, stbDecode);
}
BENCHMARK(BM_DecodeShippedJpegStb)->Unit(benchmark::kMillisecond);

}  // namespace

// The reporter stores nanoseconds whatever unit a benchmark displays, so this divides
// microseconds: 250000 becomes 250 ms.
BENCH_FIGURE("image_decode_png_ms",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_DecodeShippedPng") / 1000; });
// Below 1 our decoder is the faster: 30 ms against 60 ms gives 0.5.
BENCH_FIGURE("image_decode_png_vs_stb", [](const bench::Results& r) {
    return bench::ratio(r, "BM_DecodeShippedPng", "BM_DecodeShippedPngStb");
});
BENCH_FIGURE("image_decode_jpeg_ms",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_DecodeShippedJpeg") / 1000; });
BENCH_FIGURE("image_decode_jpeg_vs_stb", [](const bench::Results& r) {
    return bench::ratio(r, "BM_DecodeShippedJpeg", "BM_DecodeShippedJpegStb");
});
