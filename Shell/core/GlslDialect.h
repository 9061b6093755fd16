#pragma once

#include <string>

namespace shell {

// Turns the engine's shader sources (the common subset of GLSL ES 1.00 and GLSL 1.20, without a
// #version line) into what the current context compiles.
enum class GlslDialect {
    Glsl120,    // OpenGL 2.1
    Glsl330,    // OpenGL 3.3 core: in / out, texture(), a declared fragment output
    GlslEs100,  // OpenGL ES 2.0
};

std::string translateVertexShader(const std::string& source, GlslDialect dialect);
// With `alphaTest`, fragments whose alpha is not above the uniform u_alphaThreshold are discarded
// (used when drawing into the stencil of a clipping node).
std::string translateFragmentShader(const std::string& source, GlslDialect dialect, bool alphaTest);

}  // namespace shell
