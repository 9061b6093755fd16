/*
 * Checks that the screen size word selects the resource folder and its scale: "xlarge" and
 * "medium" have their own, while the other words tried, empty, "0" and upper-case "XLARGE"
 * included, get resources-large at 1.0.
 */
#include <gtest/gtest.h>

#include "app/ResourceSet.h"

using ww::ResourceSet;

TEST(ResourceSet, ChosenByScreenSizeWord) {
    struct Case {
        const char* word;
        const char* folder;
        float scale;
    };
    for (const Case& c : {Case{"xlarge", "resources-xlarge", 1.5f}, Case{"medium", "resources-medium", 0.75f},
                          Case{"large", "resources-large", 1.0f}, Case{"", "resources-large", 1.0f},
                          Case{"0", "resources-large", 1.0f}, Case{"XLARGE", "resources-large", 1.0f}}) {
        const ResourceSet set = ResourceSet::forScreenSizeWord(c.word);
        EXPECT_EQ(set.folder, c.folder) << c.word;
        EXPECT_FLOAT_EQ(set.getContentScaleFactor(), c.scale) << c.word;
    }
}
