#pragma once

#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

// A node that fills its content rect with its colour and opacity (anchor at the bottom-left).
class LayerColor : public Node {
public:
    static LayerColor* create() { return makeAutoreleased<LayerColor>(Color4B(0, 0, 0, 0), Size()); }
    static LayerColor* create(const Color4B& color, float width = 0, float height = 0) {
        return makeAutoreleased<LayerColor>(color, Size(width, height));
    }
    bool init(const Color4B& color, const Size& size);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    Vertex vertices_[4];
};

}  // namespace engine
