/*
 * Registers the game's layout classes, then checks that the shared library builds the right node
 * type from a name and that each registered name stands in the validator's text list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/GameRegistry.h"
#include "app/TweenDisplayNode.h"
#include "base/Ref.h"
#include "layout/NodeClassLibrary.h"

using namespace ww;

// Every class the launch registers builds its own node, and the layout validator knows its name.
TEST(GameRegistryLayoutClasses, RegisteredClassesBuildAndAreKnownToTheValidator) {
    GameRegistry::registerLayoutClasses();
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();

    engine::RefPtr<engine::Node> display = library.create(TweenDisplayNode::LAYOUT_CLASS_NAME);
    EXPECT_TRUE(dynamic_cast<TweenDisplayNode*>(display.get()));

    std::set<std::string> known;
    std::ifstream list(std::string(WW_SOURCE_DIR) + "/tools/layoutcheck/known_classes.txt");
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') known.insert(line);
    // A missing or empty list stops the test here, instead of giving one failure for each
    // registered class.
    ASSERT_FALSE(known.empty());
    for (const std::string& name : library.getClassNames()) EXPECT_TRUE(known.count(name)) << name;
}
