#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// GLSL sources of one program. Written in the common subset of GLSL ES 1.00 and desktop GLSL
// 1.20 (attribute / varying / gl_FragColor, no #version line): the renderer prepends the
// #version and precision lines its context needs.
//
// Vertex inputs: a_position (vec2, world-space points), a_color (vec4, normalised), a_texCoord
// (vec2). Uniforms: u_projection (mat4, world to clip space), u_texture (sampler2D).
struct ShaderProgramSource {
    std::string vertex;
    std::string fragment;
    bool usesTexture = true;
};

// Shader programs by name. Nodes refer to programs by name only; the renderer compiles what it
// finds here when a name is first drawn with.
class ShaderRegistry {
public:
    static constexpr const char* POSITION_TEXTURE_COLOR = "PositionTextureColor";  // the default
    static constexpr const char* POSITION_COLOR = "PositionColor";                 // untextured
    static constexpr const char* GRAYSCALE = "GrayscaleShader";                    // registered by the game

    static ShaderRegistry& getInstance();

    // Replaces a program of the same name.
    void registerProgram(const std::string& name, ShaderProgramSource source);
    bool hasProgram(const std::string& name) const { return programs_.count(name) != 0; }
    // nullptr when unknown.
    const ShaderProgramSource* getProgram(const std::string& name) const;
    std::vector<std::string> getProgramNames() const;
    // Bumped by every registration, so a renderer can tell its compiled programs are stale.
    unsigned getRevision() const { return revision_; }

    // The built-in sources.
    static ShaderProgramSource positionTextureColorSource();
    static ShaderProgramSource positionColorSource();
    // Texture × vertex colour, then grey = dot(rgb, (0.299, 0.587, 0.114)); alpha kept.
    static ShaderProgramSource grayscaleSource();

private:
    ShaderRegistry();
    std::map<std::string, ShaderProgramSource> programs_;
    unsigned revision_ = 0;
};

}  // namespace engine
