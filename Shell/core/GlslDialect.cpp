/*
 * Adapts one shader source to three GLSL dialects by text alone: a version line goes first, then
 * macros that map old keywords to the 3.30 ones, then the source; the alpha test wraps the
 * shader's own main in a new one.
 */
#include "core/GlslDialect.h"

namespace shell {

namespace {

const char* versionLine(GlslDialect dialect) {
    switch (dialect) {
        case GlslDialect::Glsl120:
            return "#version 120\n";
        case GlslDialect::Glsl330:
            return "#version 330 core\n";
        case GlslDialect::GlslEs100:
            return "#version 100\nprecision mediump float;\n";
    }
    return "";
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // Searching resumes behind the inserted text, so a replacement containing the searched text
    // cannot loop for ever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string translateVertexShader(const std::string& source, GlslDialect dialect) {
    std::string out = versionLine(dialect);
    if (dialect == GlslDialect::Glsl330) out += "#define attribute in\n#define varying out\n";
    return out + source;
}

std::string translateFragmentShader(const std::string& source, GlslDialect dialect, bool alphaTest) {
    std::string out = versionLine(dialect);
    if (dialect == GlslDialect::Glsl330) {
        out +=
            "#define varying in\n#define texture2D texture\nout vec4 ww_fragColor;\n#define gl_FragColor "
            "ww_fragColor\n";
    }
    if (!alphaTest) return out + source;
    std::string body = source;
    // The match is literal: the source has to spell its entry point exactly this way, or two mains
    // would clash.
    replaceAll(body, "void main()", "void ww_shadedMain()");
    return out + "uniform float u_alphaThreshold;\n" + body +
           "\nvoid main() {\n    ww_shadedMain();\n    if (gl_FragColor.a <= u_alphaThreshold) discard;\n}\n";
}

}  // namespace shell
