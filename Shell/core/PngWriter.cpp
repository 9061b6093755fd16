/*
 * Checks an image and passes it to stb_image_write.
 */
#include "core/PngWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace shell {

bool writePng(const std::string& path, const Image& image) {
    // The encoder gets no buffer length, so a buffer shorter than width * height * 4 must stop
    // here.
    if (path.empty() || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return false;
    }
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) !=
           0;
}

}  // namespace shell
