#include "media/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine {

DecodedImage decodeImage(const uint8_t* bytes, std::size_t size) {
    DecodedImage image;
    if (!bytes || size == 0) {
        image.error = "no data";
        return image;
    }
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes, static_cast<int>(size), &image.width, &image.height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        image.error = reason ? reason : "undecodable image";
        image.width = image.height = 0;
        return image;
    }
    image.pixels.assign(data, data + std::size_t(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
