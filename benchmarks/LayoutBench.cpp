#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Figures.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "scene/Node.h"

namespace {

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

// A screen that takes every member and resolves every selector, as the game's screens do.
class BenchScreen : public engine::Node,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutSelectorResolver {
public:
    static BenchScreen* create() { return engine::makeAutoreleased<BenchScreen>(); }
    bool onAssignLayoutMember(const std::string&, engine::Node*) override { return true; }
    // The callback does nothing, but being non-empty it counts as a resolved selector for the
    // "Done" entries of the timelines.
    Callback onResolveLayoutSelector(const std::string&, engine::Node*) override {
        return [](engine::Node*) {};
    }
};

// A screen-like document: 30 panels of a custom class, each with 9 children (plain nodes, colour
// layers and labels) carrying members and ids, plus 5 timelines animating 60 of the nodes.
std::string screenOf300Nodes(const std::string& rootName = "") {
    // 30 panels with 9 children each make 30 + 270 = 300 nodes below the root.
    VariantList panels;
    int id = 0;
    for (int p = 0; p < 30; ++p) {
        VariantList children;
        for (int c = 0; c < 9; ++c) {
            // The counter runs on across panels, so ids are unique: child c of panel p is n(p * 9
            // + c), from n0 to n269. The timelines find their nodes by these ids. Member names, in
            // contrast, repeat in each panel.
            VariantMap child{{"Id", "n" + std::to_string(id++)},
                             {"Position", "{" + std::to_string(c * 10) + ", 50%}"},
                             {"Member", c == 0 ? "Icon" : "Part" + std::to_string(c)}};
            // By c % 3, a panel gets three plain nodes (0, 3, 6), three colour layers (1, 4, 7)
            // and three labels (2, 5, 8). Positions and sizes mix plain numbers with percentages,
            // so both forms are parsed.
            if (c % 3 == 1) {
                child["Kind"] = "LayerColor";
                child["ContentSize"] = "{20%, 20}";
                child["Color"] = "{200, 100, 50}";
            } else if (c % 3 == 2) {
                child["Kind"] = "Label";
                child["Font"] = "Fonts/MinionBM.fnt";
                child["Text"] = "Level " + std::to_string(p);
            }
            children.emplace_back(std::move(child));
        }
        panels.emplace_back(VariantMap{{"Class", "Panel"},
                                       {"Member", "Chapter"},
                                       {"ContentSize", "{100, 60}"},
                                       {"Position", "{" + std::to_string(p * 30) + ", 100}"},
                                       {"Children", std::move(children)}});
    }
    VariantList timelines;
    for (int t = 0; t < 5; ++t) {
        VariantList tracks;
        for (int k = 0; k < 12; ++k) {
            VariantList keys{VariantMap{{"Time", 0.0}, {"Value", "{0, 0}"}, {"Easing", "EaseInOut"}},
                             VariantMap{{"Time", 0.5}, {"Value", "{10, 20%}"}}};
            // Timeline t takes the twelve nodes from t * 12 on, so no node is animated twice:
            // timeline 0 has n0 to n11, timeline 4 has n48 to n59. These ids must exist among the
            // children above, so fewer panels or children could leave tracks without a node.
            tracks.emplace_back(VariantMap{{"Node", "n" + std::to_string(t * 12 + k)},
                                           {"Property", "Position"},
                                           {"Keys", std::move(keys)}});
        }
        timelines.emplace_back(
            VariantMap{{"Name", "T" + std::to_string(t)},
                       {"Duration", 0.5},
                       {"Tracks", std::move(tracks)},
                       {"Callbacks", VariantList{VariantMap{{"Time", 0.5}, {"Selector", "Done"}}}}});
    }
    VariantMap root{{"Class", "Screen"}, {"ContentSize", "{100%, 100%}"}, {"Children", std::move(panels)}};
    // The name serves to make otherwise equal documents differ as text; without one the key is
    // left out.
    if (!rootName.empty()) root["Name"] = rootName;
    return engine::writePlist(
        Variant(VariantMap{{"Root", std::move(root)}, {"Timelines", std::move(timelines)}}));
}

// Parsing and building one 300-node layout with its timelines.
void BM_LayoutRead300(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    engine::NodeClassLibrary library;
    // Both names used in the document map to the same class, so the root and the panels all accept
    // members and selectors.
    library.registerClass<BenchScreen>("Screen");
    library.registerClass<BenchScreen>("Panel");
    engine::LayoutReader reader(library);
    reader.setIssueSink(nullptr);
    const std::string xml = screenOf300Nodes();
    for (auto _ : state) {
        engine::RefPtr<engine::Node> root = reader.readFromString(xml, "bench", {}, engine::Size(1024, 768));
        if (!root) {
            state.SkipWithError("layout not read");
            break;
        }
        benchmark::DoNotOptimize(root->getChildrenCount());
        // The root is still held here and goes at the end of the loop body, so tearing down the
        // tree is timed as well.
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_LayoutRead300);

// The same for a layout read for the first time: the reader keeps the documents it parsed, so
// the iterations cycle through more distinct texts than it keeps, and each read parses.
void BM_LayoutRead300FirstTime(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    engine::NodeClassLibrary library;
    library.registerClass<BenchScreen>("Screen");
    library.registerClass<BenchScreen>("Panel");
    engine::LayoutReader reader(library);
    reader.setIssueSink(nullptr);
    std::vector<std::string> texts;
    // The texts differ in the root's name alone, Screen0 to Screen39, so the work per read stays
    // comparable. The count must stay above the number of documents the reader keeps, or reads
    // would stop parsing.
    for (int i = 0; i < 40; ++i) texts.push_back(screenOf300Nodes("Screen" + std::to_string(i)));
    std::size_t next = 0;
    for (auto _ : state) {
        // The index wraps round: the 41st read has next = 40 and takes text 0 again, after 39
        // others have been read in between.
        const std::string& xml = texts[next++ % texts.size()];
        engine::RefPtr<engine::Node> root = reader.readFromString(xml, "bench", {}, engine::Size(1024, 768));
        if (!root) {
            state.SkipWithError("layout not read");
            break;
        }
        benchmark::DoNotOptimize(root->getChildrenCount());
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_LayoutRead300FirstTime);

// Reports the repeated read; the first-time benchmark has no figure and shows up in the console
// report alone.
BENCH_FIGURE("layout_read_us",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_LayoutRead300"); });

}  // namespace
