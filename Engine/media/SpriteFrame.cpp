/*
 * Keeps a texture region's rect, offset and original size in pixels and divides them by the
 * director's content scale factor on each point query, so a changed factor applies to existing
 * frames without rebuilding them.
 */
#include "media/SpriteFrame.h"

#include "base/Log.h"
#include "scene/Director.h"

namespace engine {

namespace {
float scaleFactor() {
    return Director::getInstance().getContentScaleFactor();
}
}  // namespace

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    return makeAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                         originalSizeInPixels);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                       const Size& originalSizeInPixels) {
    if (!WW_CHECK(texture, "sprite frame without texture")) return false;
    texture_ = texture;
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    // One positive dimension is enough to count as given, so a 0 x 40 size is stored as it is;
    // with the default 0 x 0 the frame counts as untrimmed and takes the rect's own size.
    originalSizeInPixels_ = (originalSizeInPixels.width > 0 || originalSizeInPixels.height > 0)
                                ? originalSizeInPixels
                                : rectInPixels.size;
    return true;
}

Rect SpriteFrame::getRect() const {
    const float s = scaleFactor();
    return Rect(rectInPixels_.origin / s, rectInPixels_.size / s);
}

Vec2 SpriteFrame::getOffset() const {
    return offsetInPixels_ / scaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    return originalSizeInPixels_ / scaleFactor();
}

}  // namespace engine
