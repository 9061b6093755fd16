#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GlslDialect.h"
#include "render/Renderer.h"

namespace shell {

// The engine's renderer on OpenGL (2.1, 3.3 core or ES 2.0 class). Consecutive commands with the
// same texture, shader and blend are drawn as one batch. Textures are uploaded on first use from
// their RGBA8 pixels and kept in Texture2D::rendererHandle. Programs are compiled from the shader
// registry on first use. Clipping nodes use one stencil bit per nesting level; the stencil pass
// discards fragments whose alpha is not above the clip's threshold (a threshold of 1 or more
// marks every drawn fragment).
class GlRenderer : public engine::Renderer {
public:
    explicit GlRenderer(GlslDialect dialect);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The area of the drawable the frame goes into (pixels).
    void setViewport(int width, int height);

    void beginFrame(const engine::Vec2& visibleOrigin, const engine::Size& visibleSize) override;
    void drawTriangles(const engine::TrianglesCommand& command) override;
    void beginClipStencil(float alphaThreshold, bool inverted) override;
    void beginClipContent() override;
    void endClip() override;
    void endFrame() override;

    // Draw calls of the last frame (batches sent to GL).
    std::size_t getLastFrameDrawCalls() const { return lastDrawCalls_; }

private:
    struct Program {
        GLuint id = 0;
        GLint projection = -1, texture = -1, alphaThreshold = -1;
        GLint position = -1, color = -1, texCoord = -1;
        bool usesTexture = true;
    };
    struct BatchKey {
        const engine::Texture2D* texture = nullptr;
        std::string shader;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        bool operator==(const BatchKey&) const = default;
    };
    struct ClipLevel {
        float alphaThreshold = 1;
        bool inverted = false;
        bool active = false;  // false past the stencil's depth: drawn unclipped
    };

    void flush();
    const Program* programFor(const std::string& name, bool alphaTest);
    const Program* compile(const std::string& name, bool alphaTest);
    GLuint textureFor(const engine::Texture2D* texture);
    void applyBlend(engine::BlendMode blend);
    void applyContentStencil();
    int activeClipBits() const;

    GlslDialect dialect_;
    std::shared_ptr<bool> alive_;  // textures free their GL names only while the renderer lives
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, whiteTexture_ = 0;
    int viewportWidth_ = 1, viewportHeight_ = 1;
    float projection_[16] = {};
    int stencilBits_ = 0;
    unsigned shaderRevision_ = 0;
    std::map<std::pair<std::string, bool>, Program> programs_;
    std::map<std::string, bool> reportedShaders_;

    std::vector<engine::Vertex> vertices_;
    std::vector<GLuint> indices_;
    BatchKey batchKey_;
    bool batchOpen_ = false;
    std::vector<ClipLevel> clips_;
    bool inStencilPass_ = false;
    std::size_t drawCalls_ = 0, lastDrawCalls_ = 0;
};

}  // namespace shell
