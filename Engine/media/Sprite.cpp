/*
 * Draws a rect of a texture as one quad. Image loads, frames and rect setters meet in
 * setTextureRect, which stores the rect and content size and has updateOffsetPosition place the
 * rect inside that size; draw then gets corners, colours and texture coordinates from makeQuad.
 * Rects and offsets are kept in points and turned into pixels only where texture coordinates or a
 * new frame are made. setTextureRect forgets the current frame, so setSpriteFrame stores it
 * afterwards.
 */
#include "media/Sprite.h"

#include <utility>

#include "base/Log.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "render/ShaderRegistry.h"
#include "scene/Director.h"

namespace engine {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return makeAutoreleased<Sprite>(file);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeAutoreleased<Sprite>(file, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeAutoreleased<Sprite>(texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeAutoreleased<Sprite>(texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!WW_CHECK(frame, "no sprite frame '%s'", name.c_str())) return nullptr;
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() : shaderName_(ShaderRegistry::POSITION_TEXTURE_COLOR) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() = default;

bool Sprite::init(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && init(texture);
}

bool Sprite::init(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && init(texture, rect, false);
}

bool Sprite::init(Texture2D* texture) {
    if (!WW_CHECK(texture, "sprite without texture")) return false;
    return init(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::init(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!WW_CHECK(texture, "sprite without texture")) return false;
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!WW_CHECK(frame, "sprite without frame")) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // A sprite that already shows a rect keeps it, so textures of the same layout can be swapped;
    // a null texture is stored and draw then does nothing.
    if (texture && rect_.size.width <= 0 && rect_.size.height <= 0) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return;
    // setTextureRect leaves the trim offset alone, so the old frame's offset would shift the new
    // image unless cleared first.
    unflippedOffset_ = Vec2();
    texture_ = texture;
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    frame_ = nullptr;  // no longer showing a frame as it was set
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    // Reads both the rect and the content size, so it comes after both are set.
    updateOffsetPosition();
}

void Sprite::updateOffsetPosition() {
    const Size& content = getContentSize();
    // The rect is centred in the content and then moved by the trim offset. Content 100 wide, rect
    // 60 and offset 5 give 20 + 5 = 25; flipped, the margins change sides: 20 - 5 = 15.
    offsetPosition_.x =
        (content.width - rect_.size.width) / 2 + (flippedX_ ? -unflippedOffset_.x : unflippedOffset_.x);
    offsetPosition_.y =
        (content.height - rect_.size.height) / 2 + (flippedY_ ? -unflippedOffset_.y : unflippedOffset_.y);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!WW_CHECK(frame, "null sprite frame")) return;
    // The frame passed in may be held by frame_ alone, which setTextureRect clears; this reference
    // keeps it alive until it is stored again.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!WW_CHECK(frame, "no sprite frame '%s'", name.c_str())) return;
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_.get();
    if (!texture_) return nullptr;
    const float scale = Director::getInstance().getContentScaleFactor();
    // Built on first request and kept until setTextureRect clears it. Points become pixels here:
    // at a scale factor of 2 a 50 by 30 rect is passed on as 100 by 60.
    frame_ = SpriteFrame::create(texture_.get(), Rect(rect_.origin * scale, rect_.size * scale), rectRotated_,
                                 unflippedOffset_ * scale, getContentSize() * scale);
    return frame_.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame) return false;
    // Compares what is shown, not the pointer, so another frame object with the same texture, rect
    // and rotation matches; trim offset and original size are not looked at.
    return frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    // The trim margin has to change sides as well; makeQuad mirrors the picture itself by swapping
    // texture coordinates.
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateOffsetPosition();
}

void Sprite::setShaderName(const std::string& name) {
    shaderName_ = name.empty() ? std::string(ShaderRegistry::POSITION_TEXTURE_COLOR) : name;
}

std::array<Vertex, 4> Sprite::makeQuad(const AffineTransform& transform) const {
    std::array<Vertex, 4> quad;
    const float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    quad[0].position = transform.apply(Vec2(x1, y1));
    quad[1].position = transform.apply(Vec2(x2, y1));
    quad[2].position = transform.apply(Vec2(x1, y2));
    quad[3].position = transform.apply(Vec2(x2, y2));

    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (Vertex& v : quad) v.color = color;

    // Without a texture only positions and colours are filled in.
    if (!texture_) return quad;
    const float scale = Director::getInstance().getContentScaleFactor();
    const float atlasWidth = float(texture_->getPixelsWide());
    const float atlasHeight = float(texture_->getPixelsHigh());
    // Texture coordinates are pixels over texture size. At scale factor 2, x 10 and width 30
    // become 20 and 60; in a texture 200 pixels wide an unrotated rect runs from 0.1 to 0.4.
    const Rect r(rect_.origin * scale, rect_.size * scale);
    if (rectRotated_) {
        // Stored turned clockwise: the frame's width runs down the page.
        float left = r.origin.x / atlasWidth;
        // Width and height trade places: a 40 by 20 frame fills 20 across and 40 down in the
        // texture.
        float right = (r.origin.x + r.size.height) / atlasWidth;
        float top = r.origin.y / atlasHeight;
        float bottom = (r.origin.y + r.size.width) / atlasHeight;
        // The sprite's x axis runs down the texture here, so a horizontal flip swaps top and
        // bottom.
        if (flippedX_) std::swap(top, bottom);
        if (flippedY_) std::swap(left, right);
        quad[0].texCoord = Vec2(left, top);
        quad[1].texCoord = Vec2(left, bottom);
        quad[2].texCoord = Vec2(right, top);
        quad[3].texCoord = Vec2(right, bottom);
    } else {
        float left = r.origin.x / atlasWidth;
        float right = (r.origin.x + r.size.width) / atlasWidth;
        float top = r.origin.y / atlasHeight;
        float bottom = (r.origin.y + r.size.height) / atlasHeight;
        if (flippedX_) std::swap(left, right);
        if (flippedY_) std::swap(top, bottom);
        // Texture rows count from the top, so the lower corners take the larger coordinate.
        quad[0].texCoord = Vec2(left, bottom);
        quad[1].texCoord = Vec2(right, bottom);
        quad[2].texCoord = Vec2(left, top);
        quad[3].texCoord = Vec2(right, top);
    }
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    drawQuad_ = makeQuad(transform);
    TrianglesCommand command;
    command.texture = texture_.get();
    command.shader = shaderName_.c_str();
    command.blend = blend_;
    command.vertices = drawQuad_.data();
    command.vertexCount = drawQuad_.size();
    command.indices = QUAD_INDICES.data();
    command.indexCount = QUAD_INDICES.size();
    renderer.drawTriangles(command);
}

}  // namespace engine
