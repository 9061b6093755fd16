#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "media/Texture2D.h"

namespace engine {

// A region of a texture: its rect in texture pixels, whether the packer stored it rotated
// (90 degrees clockwise, so it covers rect.height x rect.width pixels of the page), and how it
// was trimmed: `offset` moves the trimmed rect's centre away from the centre of the untrimmed
// `originalSize`. Point values are pixel values divided by the content scale factor.
class SpriteFrame : public Ref {
public:
    // originalSizeInPixels defaults to the rect's size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated = false,
                               const Vec2& offsetInPixels = {}, const Size& originalSizeInPixels = {});

    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
              const Size& originalSizeInPixels);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }

    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

private:
    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
};

}  // namespace engine
