#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An image decoded to straight-alpha RGBA8, rows top to bottom.
struct DecodedImage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Larger images are refused before any pixel memory is reserved (a damaged header can claim
// any size). The largest textures the renderer takes are 16384 on a side.
constexpr std::size_t MAX_IMAGE_SIDE = 16384;
constexpr std::size_t MAX_IMAGE_PIXELS = 64u << 20;  // 256 MiB of RGBA

// Decodes PNG (libpng) or JPEG (libjpeg-turbo) bytes. Damaged data of any kind (bad chunk
// lengths or CRCs, truncation, corrupt entropy data) gives an image with `error` set and no
// pixels, never a partial picture. Thread-safe (the async texture loader calls it on its worker).
DecodedImage decodeImage(const uint8_t* bytes, std::size_t size);

}  // namespace engine
