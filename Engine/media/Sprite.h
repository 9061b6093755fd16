#pragma once

#include <array>
#include <string>

#include "media/SpriteFrame.h"
#include "media/Texture2D.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

// A textured quad: a rect of a texture (possibly a rotated, trimmed sprite-sheet frame), drawn
// with the node's displayed colour and opacity, a blend mode and a named shader program. The
// content size is the untrimmed frame size, so bounding boxes and hit tests cover the whole image.
class Sprite : public Node {
public:
    static Sprite* create();
    // The whole image, loaded through the texture cache; nullptr (with a log line) when missing.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in points.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // nullptr (with a log line) when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override { return true; }
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    bool init(Texture2D* texture);
    bool init(Texture2D* texture, const Rect& rect, bool rotated);
    bool init(SpriteFrame* frame);

    // Keeps the texture rect (a sprite with an empty rect takes the whole texture).
    virtual void setTexture(Texture2D* texture);
    // Loads the image and shows all of it.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }

    // `rect` in points; the content size becomes `untrimmedSize`.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the trimmed rect sits inside the content size (bottom-left corner, points).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    void setSpriteFrame(SpriteFrame* frame);
    // Logs and keeps the current frame when the cache has no such frame.
    void setSpriteFrame(const std::string& name);
    // The frame on show (one made from texture and rect when none was set).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    // A program name from the shader registry ("PositionTextureColor" by default).
    void setShaderName(const std::string& name);
    const std::string& getShaderName() const { return shaderName_; }

    // The four corners (bottom-left, bottom-right, top-left, top-right) with texture coordinates
    // and colour, positions transformed by `transform`.
    std::array<Vertex, 4> makeQuad(const AffineTransform& transform) const;
    static constexpr std::array<uint16_t, 6> QUAD_INDICES{0, 1, 2, 3, 2, 1};

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void updateOffsetPosition();

    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;  // the frame last set, if any
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // the frame's trim offset, points
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    std::string shaderName_;
    std::array<Vertex, 4> drawQuad_;  // kept for the renderer while the command is handled
};

}  // namespace engine
