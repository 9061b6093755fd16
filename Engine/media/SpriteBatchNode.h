#pragma once

#include <string>
#include <vector>

#include "media/Sprite.h"
#include "scene/Node.h"

namespace engine {

// Draws all its sprites in one command with one texture. Children must be sprites on that
// texture: anything else is a data error and is not added.
class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = DEFAULT_CAPACITY);

    bool init(Texture2D* texture, std::size_t capacity);
    bool init(const std::string& file, std::size_t capacity);

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    void setShaderName(const std::string& name) { shaderName_ = name; }
    const std::string& getShaderName() const { return shaderName_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

private:
    void appendQuads(Node* node, const AffineTransform& parentTransform);

    RefPtr<Texture2D> texture_;
    BlendMode blend_ = BlendMode::Alpha;
    std::string shaderName_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
