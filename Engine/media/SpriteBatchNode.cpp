/*
 * Draws a tree of sprites with a single command. The visit empties the shared vertex and index
 * lists, appendQuads walks the children and adds the quads of visible sprites, and the lists then
 * go to the renderer together. One texture, shader and blend mode therefore serve all the quads,
 * and the sprites' own visit and draw are not called here.
 */
#include "media/SpriteBatchNode.h"

#include "base/Log.h"
#include "media/TextureCache.h"
#include "render/ShaderRegistry.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    return makeAutoreleased<SpriteBatchNode>(file, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    return makeAutoreleased<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(const std::string& file, std::size_t capacity) {
    return init(TextureCache::getInstance().addImage(file), capacity);
}

bool SpriteBatchNode::init(Texture2D* texture, std::size_t capacity) {
    if (!WW_CHECK(texture, "sprite batch without texture")) return false;
    texture_ = texture;
    shaderName_ = ShaderRegistry::POSITION_TEXTURE_COLOR;
    // Four vertices and six indices a sprite; capacity is only a starting size, since the lists
    // can grow.
    vertices_.reserve(capacity * 4);
    indices_.reserve(capacity * 6);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!WW_CHECK(sprite, "a sprite batch takes only sprites")) return;
    // The quads are drawn with the batch's texture, so coordinates made for another one would pick
    // the wrong picture.
    if (!WW_CHECK(sprite->getTexture() == texture_.get(), "sprite texture '%s' differs from the batch's '%s'",
                  sprite->getTexture() ? sprite->getTexture()->getPath().c_str() : "",
                  texture_->getPath().c_str())) {
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    vertices_.clear();
    indices_.clear();
    for (Node* child : getChildren()) appendQuads(child, transform);
    if (indices_.empty()) return;
    TrianglesCommand command;
    command.texture = texture_.get();
    command.shader = shaderName_.c_str();
    command.blend = blend_;
    command.vertices = vertices_.data();
    command.vertexCount = vertices_.size();
    command.indices = indices_.data();
    command.indexCount = indices_.size();
    renderer.drawTriangles(command);
}

// Sprites and their sprite children, in drawing order (children below z 0 first).
void SpriteBatchNode::appendQuads(Node* node, const AffineTransform& parentTransform) {
    // An invisible node hides its whole subtree.
    if (!node->isVisible()) return;
    const AffineTransform transform = parentTransform.concat(node->getNodeToParentTransform());
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being in z order; i carries on into the second loop after the node's
    // own quad.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) appendQuads(children[i], transform);
    // Indices are 16 bits wide, so quads stop at 16383: their 65532 vertices fit, while one more
    // quad would need 65536. Sprites past that are left out.
    if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getTextureRect().size.width > 0 &&
                                                    sprite->getTextureRect().size.height > 0 &&
                                                    vertices_.size() + 4 <= 0xffff) {
        // Shifts the indices to this quad: with 8 vertices already present, 0, 1, 2, 3, 2, 1
        // becomes 8, 9, 10, 11, 10, 9.
        const auto base = static_cast<uint16_t>(vertices_.size());
        for (const Vertex& v : sprite->makeQuad(transform)) vertices_.push_back(v);
        for (uint16_t index : Sprite::QUAD_INDICES) indices_.push_back(uint16_t(base + index));
    }
    for (; i < children.size(); ++i) appendQuads(children[i], transform);
}

}  // namespace engine
