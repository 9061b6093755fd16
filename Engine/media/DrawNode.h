#pragma once

#include <cstdint>
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

// Collects flat-coloured shapes in node space and draws them as untextured triangles. Shapes
// accumulate until clear(). The node's displayed opacity multiplies every shape's alpha.
class DrawNode : public Node {
public:
    static DrawNode* create() { return makeAutoreleased<DrawNode>(); }

    // A convex polygon filled with `fill`, with a border of `borderWidth` points (0: none) centred
    // on its edges.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(vertices.data(), static_cast<int>(vertices.size()), fill, borderWidth, borderColor);
    }
    // A line of half-width `radius` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // The outline (1 point wide) of the axis-aligned rectangle between two corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    std::size_t getTriangleCount() const { return indices_.size() / 3; }
    // Node-space vertices of everything drawn so far.
    const std::vector<Vertex>& getVertices() const { return vertices_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    uint16_t addVertex(const Vec2& position, const Color4F& color);
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    void addThickLine(const Vec2& from, const Vec2& to, float halfWidth, float extension,
                      const Color4F& color);
    // Keeps the 16-bit indices valid: a new batch starts before the vertex count would overflow.
    bool hasRoomFor(std::size_t vertexCount);

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Vertex> worldVertices_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
