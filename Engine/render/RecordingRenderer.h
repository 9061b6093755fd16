#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/Renderer.h"

namespace engine {

// A renderer for tests: keeps copies of what the last frame drew, in order.
class RecordingRenderer : public Renderer {
public:
    struct DrawCall {
        const Texture2D* texture = nullptr;
        std::string shader;
        BlendMode blend = BlendMode::Alpha;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        int clipDepth = 0;  // clips open when it was drawn
    };
    enum class ClipCallKind { BeginStencil, BeginContent, End };
    struct ClipCall {
        ClipCallKind kind;
        float alphaThreshold = 0;
        bool inverted = false;
        std::size_t drawIndex = 0;  // draw calls recorded before it
    };

    void beginFrame(const Vec2& visibleOrigin, const Size& visibleSize) override;
    void drawTriangles(const TrianglesCommand& command) override;
    void beginClipStencil(float alphaThreshold, bool inverted) override;
    void beginClipContent() override;
    void endClip() override;
    void endFrame() override { ++framesEnded; }

    // Recording also works without beginFrame (a test may draw one node by hand); clear() empties it.
    void clear();

    std::vector<DrawCall> draws;
    std::vector<ClipCall> clips;
    Vec2 visibleOrigin;
    Size visibleSize;
    std::size_t framesBegun = 0;
    std::size_t framesEnded = 0;
    int clipDepth = 0;
};

}  // namespace engine
