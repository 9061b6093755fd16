/*
 * Follows start options from the command line to the game. parseOptions() fills the options or
 * reports an error as text, the test hands the fields to a setter of ScreenSizeBridge, and
 * getMetaDataValue() returns them under the names that the game uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Options.h"
#include "core/ScreenSizeBridge.h"

namespace {

TEST(StartOptionsTest, LevelHeroAndDevReachTheGameThroughTheBridge) {
    const shell::ParseResult parsed = shell::parseOptions({"--level", "1-2", "--hero", "Gnome", "--dev"});
    // Checked first, since the options mean something only when parsing succeeded.
    ASSERT_EQ(parsed.error, "");
    shell::ScreenSizeBridge bridge("", "", [] { return 768; });
    EXPECT_EQ(bridge.getMetaDataValue("start_level"), "");
    EXPECT_EQ(bridge.getMetaDataValue("dev_keys"), "");
    // Parsing does not touch the bridge; the values arrive with this call.
    bridge.setStartBattle(parsed.options.level, parsed.options.hero, parsed.options.dev);
    EXPECT_EQ(bridge.getMetaDataValue("start_level"), "1-2");
    EXPECT_EQ(bridge.getMetaDataValue("start_hero"), "Gnome");
    EXPECT_EQ(bridge.getMetaDataValue("dev_keys"), "1");
}

TEST(StartOptionsTest, LevelAndHeroNeedAValue) {
    // Each option stands alone in the list, so no word follows that could be its value.
    for (const char* option : {"--level", "--hero", "--quest"}) {
        const shell::ParseResult parsed = shell::parseOptions({option});
        EXPECT_EQ(parsed.error, std::string(option) + " needs a value");
    }
    EXPECT_NE(shell::usageText().find("--level NAME"), std::string::npos);
    EXPECT_NE(shell::usageText().find("--quest NAME"), std::string::npos);
}

TEST(StartOptionsTest, QuestReachesTheGameAsStartQuest) {
    const shell::ParseResult parsed = shell::parseOptions({"--quest", "Ch1_Scout"});
    ASSERT_EQ(parsed.error, "");
    shell::ScreenSizeBridge bridge("", "", [] { return 768; });
    EXPECT_EQ(bridge.getMetaDataValue("start_quest"), "");
    bridge.setStartQuest(parsed.options.quest);
    EXPECT_EQ(bridge.getMetaDataValue("start_quest"), "Ch1_Scout");
    // A quest must not set a start level as well.
    EXPECT_EQ(bridge.getMetaDataValue("start_level"), "");
}

}  // namespace
