/*
 * Fills a node's content rect with one flat colour, as two triangles whose corners are transformed
 * here before being submitted.
 */
#include "media/LayerColor.h"

namespace engine {

bool LayerColor::init(const Color4B& color, const Size& size) {
    // Alpha becomes the node's opacity, so draw can use the displayed values for both.
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(size);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0 || getDisplayedOpacity() == 0) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    for (int i = 0; i < 4; ++i) vertices_[i] = {transform.apply(corners[i]), color, Vec2()};
    // Both triangles share the diagonal from bottom-left to top-right.
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    TrianglesCommand command;
    command.shader = "PositionColor";
    command.vertices = vertices_;
    command.vertexCount = 4;
    command.indices = kIndices;
    command.indexCount = 6;
    renderer.drawTriangles(command);
}

}  // namespace engine
