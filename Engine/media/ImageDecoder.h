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

// Decodes PNG or JPEG bytes. Thread-safe (the async texture loader calls it on its worker).
DecodedImage decodeImage(const uint8_t* bytes, std::size_t size);

}  // namespace engine
