// Bitmap fonts (.fnt text): the configuration, then a label laid out with it: wrapped, centred
// and with letters the font may lack.
#include "base/Ref.h"
#include "fuzz/FuzzTarget.h"
#include "media/BMFontConfiguration.h"
#include "media/Label.h"
#include "media/Texture2D.h"

WW_FUZZ_TARGET(bitmap_font, "GameResources/**/*.fnt tests/fixtures/**/*.fnt") {
    static const engine::RefPtr<engine::Texture2D> page =
        engine::Texture2D::createWithRGBA(std::vector<uint8_t>(16 * 16 * 4, 255), 16, 16);
    engine::BMFontConfiguration* font =
        engine::BMFontConfiguration::createWithString(fuzz::asText(data, size), "Fonts/fuzz.fnt");
    if (!font) return;
    const std::vector<engine::Texture2D*> pages(font->getPageFiles().size(), page.get());
    engine::Label* label =
        engine::Label::createWithConfiguration(font, pages, "Wall 12 AV Tà\nЖук ёж, warden!");
    if (!label) return;
    label->setMaxLineWidth(60);
    label->setAlignment(engine::TextHAlignment::Center);
    label->setString("A long line that wraps at the given width\n\nand\tends");
}
