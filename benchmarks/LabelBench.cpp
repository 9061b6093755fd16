#include <benchmark/benchmark.h>

#include <string>

#include "Figures.h"
#include "base/Ref.h"
#include "media/Label.h"
#include "platform/FileUtils.h"

namespace {

// 1,000 glyphs of mixed Latin and Cyrillic words.
std::string thousandGlyphText(const char* seed) {
    const std::string word = std::string(seed) + "Жук ";  // 4 + 4 code points when the seed has 4
    std::string text;
    int glyphs = 0;
    while (glyphs + 8 <= 1000) {
        text += word;
        glyphs += 8;
    }
    text += std::string(1000 - glyphs, 'x');
    return text;
}

// Relayout of a wrapped 1,000-glyph label whose text changes every iteration (glyph sprites reused).
void BM_LabelLayout1kGlyphs(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    const std::string texts[2] = {thousandGlyphText("wall"), thousandGlyphText("gate")};
    engine::RefPtr<engine::Label> label =
        engine::Label::create("Fonts/MinionBM.fnt", texts[0], engine::TextHAlignment::Center, 900);
    if (!label || label->getStringLength() != 1000) {
        state.SkipWithError("font not found");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        label->setString(texts[++i % 2]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_LabelLayout1kGlyphs);

BENCH_FIGURE("label_layout_us_1k_glyphs",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_LabelLayout1kGlyphs"); });

}  // namespace
