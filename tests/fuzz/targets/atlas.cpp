// Skeleton atlases (text): pages and regions, without loading page images.
#include "skeleton/Atlas.h"
#include "fuzz/FuzzTarget.h"

WW_FUZZ_TARGET(atlas, "GameResources/**/*.atlas tests/fixtures/**/*.atlas") {
    engine::Atlas::createFromText(std::string(fuzz::asText(data, size)), "SpineImages/");
}
