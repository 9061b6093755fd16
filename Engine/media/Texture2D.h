#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

// The format a texture was requested in. Pixels are always kept as RGBA8 (the GL renderer
// uploads RGBA8); the requested format is metadata for the cache summary and for a renderer that
// wants to convert on upload.
enum class PixelFormat { A8, AI88, RGB888, RGB565, RGB5A1, RGBA4444, RGBA8888, PVRTC4 };

const char* pixelFormatName(PixelFormat format);
// Bits per pixel the format would take on the GPU (used for the memory estimate of the summary).
unsigned pixelFormatBitsPerPixel(PixelFormat format);

// A decoded image, reference counted. The renderer creates its GPU side lazily and keeps it in
// `rendererHandle`; the release callback frees it when the texture goes away.
class Texture2D : public Ref {
public:
    // From straight-alpha RGBA8 pixels, rows top to bottom (generated art, tests).
    static Texture2D* createWithRGBA(std::vector<uint8_t> pixels, int width, int height,
                                     PixelFormat format = PixelFormat::RGBA8888);
    // Decodes PNG / JPEG bytes; nullptr with the assertion log line when they are broken.
    static Texture2D* createWithImageData(const std::vector<uint8_t>& bytes, PixelFormat format,
                                          const std::string& pathForLog = {});

    Texture2D() = default;
    ~Texture2D() override;
    bool init(std::vector<uint8_t> pixels, int width, int height, PixelFormat format);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSizeInPixels() const { return Size(float(width_), float(height_)); }
    // Pixels divided by the director's content scale factor.
    Size getContentSize() const;
    PixelFormat getPixelFormat() const { return format_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool hasPremultipliedAlpha() const { return false; }

    // The cache key: the full path the texture was loaded from ("" for generated textures).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // GPU side, owned by the renderer.
    mutable void* rendererHandle = nullptr;
    mutable std::function<void(void* handle)> releaseRendererHandle;

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    std::string path_;
};

}  // namespace engine
