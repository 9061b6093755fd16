#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Types.h"

namespace engine {

class Texture2D;

// One vertex in design-space world coordinates (points, y up).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;  // normalised 0..1, v = 0 at the top of the image
};

enum class BlendMode { Alpha, PremultipliedAlpha, Additive, Opaque };

// Triangles to draw. Vertices are already transformed into world space; the renderer batches
// consecutive commands with the same texture, shader and blend.
struct TrianglesCommand {
    const Texture2D* texture = nullptr;  // none: flat colour
    const char* shader = "PositionTextureColor";  // a name from the shader registry ("GrayscaleShader", ...)
    BlendMode blend = BlendMode::Alpha;
    const Vertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
};

// What nodes draw through. The desktop shell implements it with OpenGL; tests and the headless
// runner use NullRenderer (or a recording renderer).
//
// Clipping: beginClipStencil() starts a clip; what is drawn until beginClipContent() only marks
// the stencil (pixels whose alpha exceeds the threshold); what is drawn until endClip() shows only
// inside the marked area (outside when inverted). Clips nest.
class Renderer {
public:
    virtual ~Renderer() = default;

    // `visibleSize` is the design-space area shown (height 768, width from the aspect ratio),
    // `visibleOrigin` its bottom-left corner in design space.
    virtual void beginFrame(const Vec2& visibleOrigin, const Size& visibleSize) = 0;
    virtual void drawTriangles(const TrianglesCommand& command) = 0;
    virtual void beginClipStencil(float alphaThreshold, bool inverted) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;
    virtual void endFrame() = 0;
};

// Draws nothing; counts what it was given.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Vec2&, const Size&) override { ++frames; }
    void drawTriangles(const TrianglesCommand& command) override {
        ++commands;
        triangles += command.indexCount / 3;
    }
    void beginClipStencil(float, bool) override { ++clipDepth; }
    void beginClipContent() override {}
    void endClip() override { --clipDepth; }
    void endFrame() override {}

    std::size_t frames = 0;
    std::size_t commands = 0;
    std::size_t triangles = 0;
    int clipDepth = 0;
};

}  // namespace engine
