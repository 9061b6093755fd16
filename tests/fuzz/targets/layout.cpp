// Layout files: the reader builds the node tree, with the game's layout classes registered.
#include "app/GameApplication.h"
#include "fuzz/FuzzTarget.h"
#include "layout/LayoutReader.h"

WW_FUZZ_TARGET(layout, "GameResources/**/*.layout tests/fixtures/**/*.layout") {
    static const bool registered = [] {
        ww::GameApplication::registerLayoutLoaders();
        return true;
    }();
    (void)registered;
    engine::LayoutReader reader;
    reader.readFromString(fuzz::asText(data, size), "fuzz.layout", {}, engine::Size(1024, 768));
}
