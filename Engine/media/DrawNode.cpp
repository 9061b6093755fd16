/*
 * Builds coloured shapes out of triangles, kept as a vertex list and a list of 16-bit indices into
 * it. The public shape calls reduce to quads, triangle fans and thick lines, and each checks for
 * room before it adds vertices. Drawing copies the vertices into a second buffer with transform
 * and opacity applied, so the stored shapes stay in node space and can be drawn again each frame.
 */
#include "media/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 20;
// With at most 65535 vertices the highest index is 65534, which fits in uint16_t.
constexpr std::size_t kMaxVertices = 65535;

Color4B toColor4B(const Color4F& c) {
    // Clamps first, since converting an out-of-range float to uint8_t is undefined, then adds a
    // half to round: 0.5 becomes 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

// Called with the full vertex count of a piece before any of it is added, so a full node drops the
// piece whole and no triangle refers to a missing vertex.
bool DrawNode::hasRoomFor(std::size_t vertexCount) {
    if (vertices_.size() + vertexCount <= kMaxVertices) return true;
    WW_ASSERT_FAIL("DrawNode is full (%zu vertices)", vertices_.size());
    return false;
}

uint16_t DrawNode::addVertex(const Vec2& position, const Color4F& color) {
    vertices_.push_back({position, toColor4B(color), Vec2()});
    return static_cast<uint16_t>(vertices_.size() - 1);
}

void DrawNode::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

// The corners must be given in order around the edge, because the two triangles share the diagonal
// from a to c.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    if (!hasRoomFor(4)) return;
    uint16_t ia = addVertex(a, color), ib = addVertex(b, color), ic = addVertex(c, color),
             id = addVertex(d, color);
    addTriangle(ia, ib, ic);
    addTriangle(ia, ic, id);
}

void DrawNode::addThickLine(const Vec2& from, const Vec2& to, float halfWidth, float extension,
                            const Color4F& color) {
    Vec2 direction = (to - from).normalized();
    // A line without length has no direction to build a normal from, so nothing is drawn.
    if (direction == Vec2()) return;
    // The direction turned by 90 degrees. From (0,0) to (10,0) with half width 2 and extension 2,
    // the normal is (0,2) and the quad spans (-2,-2) to (12,2).
    Vec2 normal(-direction.y * halfWidth, direction.x * halfWidth);
    Vec2 start = from - direction * extension, end = to + direction * extension;
    addQuad(start - normal, end - normal, end + normal, start + normal, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!WW_CHECK(vertices && count >= 3, "a polygon needs at least 3 vertices")) return;
    if (fill.a > 0 && hasRoomFor(static_cast<std::size_t>(count))) {
        uint16_t first = addVertex(vertices[0], fill);
        for (int i = 1; i < count; ++i) addVertex(vertices[i], fill);
        // A fan around the first vertex: five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4.
        // This covers the shape correctly only if it is convex.
        for (int i = 1; i + 1 < count; ++i) {
            addTriangle(first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
        }
    }
    if (borderWidth > 0 && borderColor.a > 0) {
        // Each edge runs half a width past its corners so that the corners are closed.
        const float half = borderWidth * 0.5f;
        for (int i = 0; i < count; ++i)
            addThickLine(vertices[i], vertices[(i + 1) % count], half, half, borderColor);
    }
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0 || !hasRoomFor(kCircleSegments + 1)) return;
    uint16_t centre = addVertex(position, color);
    for (int i = 0; i < kCircleSegments; ++i) {
        float angle = 2 * PI * static_cast<float>(i) / kCircleSegments;
        addVertex(position + Vec2(std::cos(angle), std::sin(angle)) * radius, color);
    }
    for (int i = 0; i < kCircleSegments; ++i) {
        // The modulo closes the circle: the last segment, i = 19, joins rim vertex 19 back to rim
        // vertex 0.
        addTriangle(centre, static_cast<uint16_t>(centre + 1 + i),
                    static_cast<uint16_t>(centre + 1 + (i + 1) % kCircleSegments));
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    addThickLine(from, to, radius, 0, color);
    // The line itself has flat ends, and these dots round them off. When both ends coincide, the
    // dots are all that shows.
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    for (int i = 0; i < 4; ++i) addThickLine(corners[i], corners[(i + 1) % 4], 0.5f, 0.5f, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (indices_.empty()) return;
    const uint8_t opacity = getDisplayedOpacity();
    worldVertices_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        Vertex v = vertices_[i];
        v.position = transform.apply(v.position);
        // The product is computed as int, so it can't overflow the byte: alpha 200 at opacity 128
        // gives 25600 / 255 = 100.
        v.color.a = static_cast<uint8_t>(v.color.a * opacity / 255);
        worldVertices_[i] = v;
    }
    TrianglesCommand command;
    command.blend = blend_;
    command.shader = "PositionColor";
    // The command points into this node's buffers and doesn't own them.
    command.vertices = worldVertices_.data();
    command.vertexCount = worldVertices_.size();
    command.indices = indices_.data();
    command.indexCount = indices_.size();
    renderer.drawTriangles(command);
}

}  // namespace engine
