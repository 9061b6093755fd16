/*
 * Gives tests a renderer that draws nothing and remembers what it was asked to do. Calls are
 * appended to `calls` as short strings, in order, and a draw also adds a copy of its geometry to
 * `draws`. The nth "draw" string therefore belongs to the nth entry of `draws`, as long as a test
 * does not clear just one of the two lists.
 */
#pragma once

#include <string>
#include <vector>

#include "render/Renderer.h"

namespace widgetstest {

// Keeps every call and the triangles it was given (vertices copied, in world space).
class RecordingRenderer : public engine::Renderer {
public:
    struct Triangles {
        std::vector<engine::Vertex> vertices;
        std::vector<uint16_t> indices;
        // Not owned; only the pointer is copied.
        const engine::Texture2D* texture = nullptr;
        std::string shader;
    };

    void beginFrame(const engine::Vec2&, const engine::Size&) override { calls.push_back("frame"); }
    void drawTriangles(const engine::TrianglesCommand& command) override {
        calls.push_back("draw");
        // The command holds bare pointers and counts, so the arrays are copied for reading after
        // the visit.
        Triangles t;
        t.vertices.assign(command.vertices, command.vertices + command.vertexCount);
        t.indices.assign(command.indices, command.indices + command.indexCount);
        t.texture = command.texture;
        t.shader = command.shader ? command.shader : "";
        draws.push_back(std::move(t));
    }
    void beginClipStencil(float alphaThreshold, bool inverted) override {
        // Cuts the six decimals of to_string without rounding: 0.05 becomes "0.050000", then
        // "0.05".
        calls.push_back("stencil(" + std::to_string(alphaThreshold).substr(0, 4) +
                        (inverted ? ",inverted)" : ")"));
    }
    void beginClipContent() override { calls.push_back("content"); }
    void endClip() override { calls.push_back("end"); }
    void endFrame() override { calls.push_back("endFrame"); }

    std::vector<std::string> calls;
    std::vector<Triangles> draws;
};

// Sum of the areas of the indexed triangles of one draw.
inline float triangleArea(const RecordingRenderer::Triangles& t) {
    float area = 0;
    // An incomplete trio at the end is skipped, and an empty draw gives 0.
    for (std::size_t i = 0; i + 2 < t.indices.size(); i += 3) {
        engine::Vec2 a = t.vertices[t.indices[i]].position, b = t.vertices[t.indices[i + 1]].position,
                     c = t.vertices[t.indices[i + 2]].position;
        // The absolute value makes the winding irrelevant. Overlapping triangles count twice.
        area += std::abs((b - a).cross(c - a)) * 0.5f;
    }
    return area;
}

}  // namespace widgetstest
