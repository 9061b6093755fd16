// Images: PNG and JPEG decoding.
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "media/ImageDecoder.h"

WW_FUZZ_TARGET(
    image, "GameResources/**/*.png GameResources/**/*.jpg tests/fixtures/**/*.png tests/fixtures/**/*.jpg") {
    const engine::DecodedImage image = engine::decodeImage(data, size);
    // A refused image has no pixels; an accepted one has exactly its size in pixels.
    if (!image.ok() && !image.pixels.empty()) std::abort();
    if (image.ok() && image.pixels.size() != std::size_t(image.width) * image.height * 4) std::abort();
}
