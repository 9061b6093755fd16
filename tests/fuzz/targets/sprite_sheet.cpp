// Sprite sheets (texture-packer property lists): the frames, then a sprite made of each.
#include "base/Ref.h"
#include "fuzz/FuzzTarget.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "media/Texture2D.h"
#include "platform/Plist.h"

// Feeds the parsed sheet to the shared frame cache over a blank page, then looks up each name
// under "frames" and makes a sprite of what is found.
WW_FUZZ_TARGET(sprite_sheet, "GameResources/Images/*.plist GameResources/LayoutImages/**/*.plist") {
    // Static, so one opaque white page serves every input.
    static const engine::RefPtr<engine::Texture2D> page =
        engine::Texture2D::createWithRGBA(std::vector<uint8_t>(64 * 64 * 4, 255), 64, 64);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    const engine::VariantMap sheet = engine::parsePlistDictionary(fuzz::asText(data, size));
    if (cache.addSpriteFramesWithDictionary(sheet, page.get(), "fuzz.plist")) {
        auto frames = sheet.find("frames");
        if (frames != sheet.end()) {
            for (const auto& [name, frame] : frames->second.asValueMap()) {
                (void)frame;
                if (engine::SpriteFrame* found = cache.getSpriteFrameByName(name))
                    engine::Sprite::createWithSpriteFrame(found);
            }
        }
    }
    // The cache is a singleton, so frames left in it could be found by the next input.
    cache.removeSpriteFrames();
}
