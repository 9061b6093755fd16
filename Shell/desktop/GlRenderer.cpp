/*
 * Draws the engine's triangle commands with OpenGL by collecting them into one growing vertex and
 * index batch. A change of texture, shader or blend, a clip transition or the end of the frame
 * sends the batch to GL through flush, which picks the program, the texture and the blend.
 * Programs and textures are created when a batch first needs them and looked up after that. The
 * clip stack decides which stencil bits are written or tested, and since flush reads its current
 * top, pending triangles must go out before the stack changes. The methods need a current GL
 * context.
 */
#include "desktop/GlRenderer.h"

#include <cstddef>
#include <cstdint>

#include "base/Log.h"
#include "media/Texture2D.h"
#include "render/ShaderRegistry.h"

namespace shell {

namespace {

// compile binds the shader attributes to these slots and flush feeds the vertex arrays through
// them, so one layout fits each program.
constexpr GLuint kPositionSlot = 0, kColorSlot = 1, kTexCoordSlot = 2;
constexpr int kMaxClipBits = 8;

// The handle is no address: the GL name itself is stored in the pointer's bits, as textureFor
// writes it.
GLuint handleToName(void* handle) {
    return static_cast<GLuint>(reinterpret_cast<uintptr_t>(handle));
}

// The length GL reports includes the terminating null, so a log of 10 characters gives a string of
// 11; the caller reads it through c_str.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text;
}

// Returns 0 on failure, after deleting the shader object, so the caller only has to clean up
// stages that are not 0.
GLuint compileStage(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        ENGINE_LOG_ERROR("shader %s: the %s stage does not compile: %s", name.c_str(),
                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", shaderLog(shader).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlRenderer::GlRenderer(GlslDialect dialect) : dialect_(dialect), alive_(std::make_shared<bool>(true)) {
    // A core profile draws only with a vertex array object bound; in the other dialects vao_ stays
    // 0 and is skipped everywhere.
    if (dialect_ == GlslDialect::Glsl330) {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
    }
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // One white texel stands in when a batch has no usable texture, so the same textured shaders
    // can draw it. The filters are set because GL's default minification filter expects mipmaps,
    // without which the texture would be incomplete.
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint bits = 0;
    // The core profile no longer has GL_STENCIL_BITS, so the size is asked from the default
    // framebuffer's stencil attachment.
    if (dialect_ == GlslDialect::Glsl330) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    } else {
        glGetIntegerv(GL_STENCIL_BITS, &bits);
    }
    stencilBits_ = bits < kMaxClipBits ? bits : kMaxClipBits;
    if (stencilBits_ == 0)
        ENGINE_LOG_ERROR("the window has no stencil buffer: clipping nodes draw unclipped");
}

// Textures may outlive the renderer and still hold a release callback. Clearing the flag and
// dropping the only lasting shared_ptr turns those callbacks into no-ops, so they do not call GL
// after this.
GlRenderer::~GlRenderer() {
    *alive_ = false;
    for (auto& entry : programs_) {
        if (entry.second.id) glDeleteProgram(entry.second.id);
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlRenderer::setViewport(int width, int height) {
    viewportWidth_ = width > 0 ? width : 1;
    viewportHeight_ = height > 0 ? height : 1;
}

void GlRenderer::beginFrame(const engine::Vec2& origin, const engine::Size& size) {
    // A new registry revision means that shader sources may have changed, so the compiled
    // programs, recorded failures included, are dropped and built again on demand. No batch is
    // open here in a properly ended frame.
    const unsigned revision = engine::ShaderRegistry::getInstance().getRevision();
    if (revision != shaderRevision_) {
        for (auto& entry : programs_) {
            if (entry.second.id) glDeleteProgram(entry.second.id);
        }
        programs_.clear();
        shaderRevision_ = revision;
    }
    const float w = size.width > 0 ? size.width : 1, h = size.height > 0 ? size.height : 1;
    // Column-major orthographic matrix that maps the visible rectangle to -1..1 on both axes. With
    // origin.x 0 and width 1024, the scale is 2/1024 and the offset -1, so x = 0 lands at -1, 512
    // at 0 and 1024 at 1.
    for (float& m : projection_) m = 0;
    projection_[0] = 2 / w;
    projection_[5] = 2 / h;
    projection_[10] = -1;
    projection_[12] = -2 * origin.x / w - 1;
    projection_[13] = -2 * origin.y / h - 1;
    projection_[15] = 1;

    // glClear obeys the scissor test, the colour mask and the stencil mask, so these are reset
    // first; a mask left over from clipping would keep parts of the last frame.
    glViewport(0, 0, viewportWidth_, viewportHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (vao_) glBindVertexArray(vao_);
    clips_.clear();
    inStencilPass_ = false;
    batchOpen_ = false;
    drawCalls_ = 0;
}

void GlRenderer::drawTriangles(const engine::TrianglesCommand& command) {
    if (!command.vertices || command.vertexCount == 0) return;
    if (command.vertexCount > 0xFFFFFFu) return;
    if (!clips_.empty() && inStencilPass_ && !clips_.back().active) return;  // a stencil nobody can store
    // The indices are checked before anything is appended, so a rejected command leaves the batch
    // untouched.
    for (std::size_t i = 0; i < command.indexCount; ++i) {
        if (!command.indices || command.indices[i] >= command.vertexCount) return;  // broken command
    }
    BatchKey key{command.texture,
                 command.shader ? command.shader : engine::ShaderRegistry::POSITION_TEXTURE_COLOR,
                 command.blend};
    // The flush must come before the key is replaced, because it draws the collected triangles
    // with batchKey_.
    if (batchOpen_ && !(key == batchKey_)) flush();
    batchKey_ = std::move(key);
    batchOpen_ = true;

    // Indices are relative to their command, so they are shifted by the vertices already
    // collected: with 4 in the batch, indices 0, 1, 2 become 4, 5, 6.
    const GLuint base = static_cast<GLuint>(vertices_.size());
    vertices_.insert(vertices_.end(), command.vertices, command.vertices + command.vertexCount);
    if (command.indexCount > 0) {
        const std::size_t whole = command.indexCount - command.indexCount % 3;  // whole triangles only
        for (std::size_t i = 0; i < whole; ++i) indices_.push_back(base + command.indices[i]);
    } else {
        // Without indices, each three vertices form a triangle. Seven vertices give two triangles,
        // and the seventh is stored but never referenced.
        for (std::size_t i = 0; i + 2 < command.vertexCount; i += 3) {
            indices_.push_back(base + static_cast<GLuint>(i));
            indices_.push_back(base + static_cast<GLuint>(i + 1));
            indices_.push_back(base + static_cast<GLuint>(i + 2));
        }
    }
}

void GlRenderer::applyBlend(engine::BlendMode blend) {
    if (blend == engine::BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (blend) {
        case engine::BlendMode::PremultipliedAlpha:
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        // The zero and one factors for alpha leave the target's alpha as it was while the colour
        // is added.
        case engine::BlendMode::Additive:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        default:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// Draws the collected batch and empties it. The clip state is read now and not when the triangles
// were queued, which is why the clip methods call this before they change anything.
void GlRenderer::flush() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    // A command with fewer than three vertices or indices opens a batch but adds no triangle.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    // A threshold of 1 or more needs no discard, so the plain variant of the program serves the
    // stencil pass too.
    const bool alphaTest = inStencilPass_ && !clips_.empty() && clips_.back().alphaThreshold < 1;
    const Program* program = programFor(batchKey_.shader, alphaTest);
    if (program) {
        glUseProgram(program->id);
        // A location is -1 when the linked program has no such active uniform, so each one is
        // checked before it is set.
        if (program->projection >= 0) glUniformMatrix4fv(program->projection, 1, GL_FALSE, projection_);
        if (program->alphaThreshold >= 0) glUniform1f(program->alphaThreshold, clips_.back().alphaThreshold);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureFor(batchKey_.texture));
        if (program->texture >= 0) glUniform1i(program->texture, 0);
        applyBlend(inStencilPass_ ? engine::BlendMode::Opaque : batchKey_.blend);

        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(engine::Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(GLuint)),
                     indices_.data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(engine::Vertex);
        glEnableVertexAttribArray(kPositionSlot);
        glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(engine::Vertex, position)));
        glEnableVertexAttribArray(kColorSlot);
        // Normalised bytes reach the shader as 0..1: 255 becomes 1 and 128 about 0.502.
        glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(engine::Vertex, color)));
        glEnableVertexAttribArray(kTexCoordSlot);
        glVertexAttribPointer(kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(engine::Vertex, texCoord)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    // The buffers are emptied even when no program was found; otherwise the undrawn triangles
    // would join the next batch.
    vertices_.clear();
    indices_.clear();
}

// Looks up the variant, compiles it on a miss and falls back to the default program when it has no
// id. The default does not fall back to itself, so the recursion goes one level deep and ends in
// null.
const GlRenderer::Program* GlRenderer::programFor(const std::string& name, bool alphaTest) {
    auto found = programs_.find({name, alphaTest});
    const Program* program = found != programs_.end() ? &found->second : compile(name, alphaTest);
    if (program && program->id) return program;
    if (name != engine::ShaderRegistry::POSITION_TEXTURE_COLOR) {
        return programFor(engine::ShaderRegistry::POSITION_TEXTURE_COLOR, alphaTest);
    }
    return nullptr;
}

const GlRenderer::Program* GlRenderer::compile(const std::string& name, bool alphaTest) {
    // Recording the failure keeps a broken shader from being compiled again for each batch. The
    // returned pointer stays valid while other programs are added, since map entries do not move,
    // and ends when beginFrame clears the map.
    Program& program = programs_[{name, alphaTest}];  // a failure stays recorded with id 0
    const engine::ShaderProgramSource* source = engine::ShaderRegistry::getInstance().getProgram(name);
    if (!source) {
        if (!reportedShaders_[name])
            ENGINE_LOG_ERROR("unknown shader program %s: drawn with the default", name.c_str());
        reportedShaders_[name] = true;
        return &program;
    }
    GLuint vertex = compileStage(GL_VERTEX_SHADER, translateVertexShader(source->vertex, dialect_), name);
    GLuint fragment = compileStage(GL_FRAGMENT_SHADER,
                                   translateFragmentShader(source->fragment, dialect_, alphaTest), name);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return &program;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    // Attribute bindings take effect at link time, so they have to precede glLinkProgram.
    glBindAttribLocation(id, kPositionSlot, "a_position");
    glBindAttribLocation(id, kColorSlot, "a_color");
    glBindAttribLocation(id, kTexCoordSlot, "a_texCoord");
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string log(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
        if (length > 0) glGetProgramInfoLog(id, length, nullptr, log.data());
        ENGINE_LOG_ERROR("shader %s does not link: %s", name.c_str(), log.c_str());
        glDeleteProgram(id);
        return &program;
    }
    program.id = id;
    program.projection = glGetUniformLocation(id, "u_projection");
    program.texture = glGetUniformLocation(id, "u_texture");
    program.alphaThreshold = glGetUniformLocation(id, "u_alphaThreshold");
    program.usesTexture = source->usesTexture;
    return &program;
}

// Returns the GL name for a texture, uploading the pixels only while no handle is stored. Later
// changes to the pixels are not noticed as long as the handle stays set.
GLuint GlRenderer::textureFor(const engine::Texture2D* texture) {
    if (!texture) return whiteTexture_;
    if (texture->rendererHandle) return handleToName(texture->rendererHandle);
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const auto& pixels = texture->getPixels();
    // GL reads w * h * 4 bytes from the buffer, 24 for a 2 x 3 image, so a buffer of another size
    // must not reach the upload. No handle is stored then, and the next use checks again.
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * h * 4) return whiteTexture_;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at an edge from mixing in the opposite edge. ES 2.0 also
    // needs it, with a filter that uses no mipmaps, for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture->rendererHandle = reinterpret_cast<void*>(static_cast<uintptr_t>(name));
    // The callback holds a weak pointer, so a texture does not keep the flag alive and can tell
    // when the renderer is gone.
    std::weak_ptr<bool> alive = alive_;
    texture->releaseRendererHandle = [alive](void* handle) {
        auto renderer = alive.lock();
        if (!renderer || !*renderer) return;
        GLuint gone = handleToName(handle);
        glDeleteTextures(1, &gone);
    };
    return name;
}

// Level i owns bit i, so two active levels give 1 | 2 = 3. Levels past the stencil's depth add
// nothing.
int GlRenderer::activeClipBits() const {
    int bits = 0;
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].active) bits |= 1 << i;
    }
    return bits;
}

// Lets content through only where the bits of all active levels are set: inside two clips the
// value must be 3, and a pixel holding 1 is rejected. The write mask of 0 keeps the content from
// altering the marks.
void GlRenderer::applyContentStencil() {
    const int bits = activeClipBits();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    if (bits == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, bits, static_cast<GLuint>(bits));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Starts a clip level: the triangles that follow mark the stencil until beginClipContent, and
// endClip closes the level.
void GlRenderer::beginClipStencil(float alphaThreshold, bool inverted) {
    flush();
    ClipLevel level;
    level.alphaThreshold = alphaThreshold;
    level.inverted = inverted;
    level.active = static_cast<int>(clips_.size()) < stencilBits_;
    // Only the first level past the depth is reported: with 8 bits the ninth nested clip logs and
    // the tenth does not.
    if (!level.active && static_cast<int>(clips_.size()) == stencilBits_) {
        ENGINE_LOG_ERROR("clipping nodes nested deeper than the stencil holds: drawn unclipped");
    }
    const int bit = 1 << clips_.size();
    clips_.push_back(level);
    inStencilPass_ = true;
    if (!level.active) return;
    glEnable(GL_STENCIL_TEST);
    // The mask also limits glClear, so only this level's bit is reset and the marks of outer clips
    // survive.
    glStencilMask(static_cast<GLuint>(bit));
    // An inverted clip starts with its bit set everywhere and its shapes write 0, so the content
    // shows outside them; a normal clip does the reverse.
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Shapes are marked even outside the outer clips. That does no harm, as the content test asks
    // for the outer bits as well.
    glStencilFunc(GL_ALWAYS, inverted ? 0 : bit, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

void GlRenderer::beginClipContent() {
    flush();
    inStencilPass_ = false;
    applyContentStencil();
}

// Popping first makes applyContentStencil restore the test of the enclosing levels, or turn it off
// when none is left.
void GlRenderer::endClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    inStencilPass_ = false;
    applyContentStencil();
}

void GlRenderer::endFrame() {
    flush();
    // Clips left open are dropped, and the test and masks are reset so that later GL work is not
    // clipped.
    clips_.clear();
    inStencilPass_ = false;
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    lastDrawCalls_ = drawCalls_;
}

}  // namespace shell
