/*
 * Builds textures from raw RGBA bytes or from encoded images, and describes the pixel formats they
 * can be requested in. Encoded data is decoded first and then takes the same route through
 * createWithRGBA and init, where the size checks are made. The requested format is only stored: it
 * changes neither the pixel data nor the number of bytes that init expects.
 */
#include "media/Texture2D.h"

#include "base/Log.h"
#include "media/ImageDecoder.h"
#include "scene/Director.h"

namespace engine {

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::A8:
            return "A8";
        case PixelFormat::AI88:
            return "AI88";
        case PixelFormat::RGB888:
            return "RGB888";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::RGB5A1:
            return "RGB5A1";
        case PixelFormat::RGBA4444:
            return "RGBA4444";
        case PixelFormat::RGBA8888:
            return "RGBA8888";
        case PixelFormat::PVRTC4:
            return "PVRTC4";
    }
    return "?";
}

unsigned pixelFormatBitsPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::A8:
            return 8;
        case PixelFormat::AI88:
            return 16;
        case PixelFormat::RGB888:
            return 24;
        case PixelFormat::RGB565:
            return 16;
        case PixelFormat::RGB5A1:
            return 16;
        case PixelFormat::RGBA4444:
            return 16;
        case PixelFormat::RGBA8888:
            return 32;
        case PixelFormat::PVRTC4:
            return 4;
    }
    // Reached only by a value outside the enumeration, which is counted like RGBA8888.
    return 32;
}

Texture2D* Texture2D::createWithRGBA(std::vector<uint8_t> pixels, int width, int height, PixelFormat format) {
    return makeAutoreleased<Texture2D>(std::move(pixels), width, height, format);
}

Texture2D* Texture2D::createWithImageData(const std::vector<uint8_t>& bytes, PixelFormat format,
                                          const std::string& pathForLog) {
    DecodedImage image = decodeImage(bytes.data(), bytes.size());
    if (!image.ok()) {
        WW_ASSERT_FAIL("cannot decode image '%s': %s", pathForLog.c_str(), image.error.c_str());
        return nullptr;
    }
    Texture2D* texture = createWithRGBA(std::move(image.pixels), image.width, image.height, format);
    // TextureCache later overwrites this path with the cache key when it inserts the texture.
    if (texture) texture->setPath(pathForLog);
    return texture;
}

Texture2D::~Texture2D() {
    // Without a handle there is nothing to free, and without a callback there is no way to free
    // it, so both are needed.
    if (rendererHandle && releaseRendererHandle) releaseRendererHandle(rendererHandle);
}

bool Texture2D::init(std::vector<uint8_t> pixels, int width, int height, PixelFormat format) {
    if (!WW_CHECK(width > 0 && height > 0, "bad texture size %dx%d", width, height)) return false;
    // Four bytes per pixel whatever the format: a 2 x 3 texture needs exactly 24, even as A8. The
    // sizes must already be known to be positive, since a negative one would turn into a huge
    // unsigned value here.
    if (!WW_CHECK(pixels.size() == std::size_t(width) * height * 4, "texture needs %d RGBA bytes, got %zu",
                  width * height * 4, pixels.size())) {
        return false;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    format_ = format;
    return true;
}

Size Texture2D::getContentSize() const {
    // With a scale factor of 2, a 100 x 50 pixel texture measures 50 x 25 points.
    return getContentSizeInPixels() / Director::getInstance().getContentScaleFactor();
}

}  // namespace engine
