/*
 * Holds the GLSL text of the built-in programs and a map from name to source that others can add
 * to. Nothing is compiled here; the revision counter rises with each registration so that users of
 * the sources can notice a change. The constructor registers the two default programs, while the
 * greyscale one is only offered as a source.
 */
#include "render/ShaderRegistry.h"

namespace engine {

namespace {

constexpr const char* kTexturedVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kTexturedFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
}
)";

constexpr const char* kColorFragment = R"(
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The weights add up to 1, so white stays white; pure red (1, 0, 0) becomes grey 0.299.
constexpr const char* kGrayscaleFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, color.a);
}
)";

}  // namespace

ShaderRegistry& ShaderRegistry::getInstance() {
    // Allocated once and not deleted, so the registry can still be used while static objects are
    // destroyed at exit.
    static ShaderRegistry* instance = new ShaderRegistry();
    return *instance;
}

ShaderRegistry::ShaderRegistry() {
    registerProgram(POSITION_TEXTURE_COLOR, positionTextureColorSource());
    registerProgram(POSITION_COLOR, positionColorSource());
}

void ShaderRegistry::registerProgram(const std::string& name, ShaderProgramSource source) {
    programs_[name] = std::move(source);
    // Also raised when a name is replaced, since the text under that name may differ.
    ++revision_;
}

const ShaderProgramSource* ShaderRegistry::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    // A map entry keeps its address when others are added, but registering the same name again
    // changes the source behind this pointer.
    return it == programs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShaderRegistry::getProgramNames() const {
    std::vector<std::string> names;
    // Map order, so the names come out sorted.
    for (const auto& entry : programs_) names.push_back(entry.first);
    return names;
}

ShaderProgramSource ShaderRegistry::positionTextureColorSource() {
    return {kTexturedVertex, kTexturedFragment, true};
}

ShaderProgramSource ShaderRegistry::positionColorSource() {
    return {kColorVertex, kColorFragment, false};
}

ShaderProgramSource ShaderRegistry::grayscaleSource() {
    // Shares the textured vertex stage because the fragment stage reads the same two varyings.
    return {kTexturedVertex, kGrayscaleFragment, true};
}

}  // namespace engine
