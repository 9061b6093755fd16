/*
 * Checks the registry that maps a tag name to the object holding it. A tag has one holder at a
 * time: a later registration takes it over, and a removal that names the former holder must leave
 * the new one in place. The lookups cover the plain form and the typed one, which answers null
 * when the holder is of another class. The registry is a singleton, so the fixture empties it
 * around each test.
 */
#include <gtest/gtest.h>

#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "base/Ref.h"

using ww::TagManager;

namespace {

class Tagged : public engine::Ref {
public:
    Tagged() = default;
};
class OtherKind : public engine::Ref {
public:
    OtherKind() = default;
};

class TagManagerTest : public testing::Test {
protected:
    // Cleared on both sides, so tags left by other suites don't get in and the tags set here don't
    // stay behind.
    void SetUp() override { tags().clear(); }
    void TearDown() override { tags().clear(); }
    static TagManager& tags() { return TagManager::getInstance(); }

    // These references keep both objects alive for the whole test, so the pointer comparisons
    // don't depend on whether the registry holds them.
    engine::RefPtr<Tagged> first{engine::makeAutoreleased<Tagged>()};
    engine::RefPtr<Tagged> second{engine::makeAutoreleased<Tagged>()};
};

}  // namespace

TEST_F(TagManagerTest, SecondObjectUnderATagReplacesTheFirst) {
    tags().registerObject(ww::GameTags::WALL, first);
    tags().registerObject(ww::GameTags::WALL, second);
    EXPECT_EQ(tags().getObject(ww::GameTags::WALL), second.get());
}

TEST_F(TagManagerTest, RemovingTheReplacedObjectLeavesTheNewHolder) {
    tags().registerObject("Wall", first);
    tags().registerObject("Wall", second);

    // The first object lost the tag when the second was registered, so neither removing it nor
    // naming it as the expected holder may free the tag.
    tags().removeObject(first);
    EXPECT_EQ(tags().getObject("Wall"), second.get());
    tags().removeTag("Wall", first);
    EXPECT_EQ(tags().getObject("Wall"), second.get());

    tags().removeTag("Wall", second);
    EXPECT_EQ(tags().getObject("Wall"), nullptr);
}

TEST_F(TagManagerTest, RemoveObjectFreesOneTagOfThatObject) {
    tags().registerObject("Hero", first);
    tags().registerObject("Ground", second);
    tags().removeObject(first);
    EXPECT_EQ(tags().getObject("Hero"), nullptr);
    EXPECT_EQ(tags().getObject("Ground"), second.get());
}

TEST_F(TagManagerTest, RemoveTagFreesItWhoeverHoldsIt) {
    tags().registerObject("Hero", first);
    tags().removeTag("Hero");
    // Removing a tag nobody registered must be harmless.
    tags().removeTag("NeverRegistered");
    EXPECT_EQ(tags().getObject("Hero"), nullptr);
}

TEST_F(TagManagerTest, TypedLookupAnswersNoneForAnotherClassOrAFreeTag) {
    engine::RefPtr<OtherKind> other(engine::makeAutoreleased<OtherKind>());
    tags().registerObject("Hero", first);
    tags().registerObject("GuiWall", other);
    EXPECT_EQ(tags().getObject<Tagged>("Hero"), first.get());
    // The tag is taken here, but by an object of the other class; the next line asks for a tag
    // with no holder. Both give null.
    EXPECT_EQ(tags().getObject<Tagged>("GuiWall"), nullptr);
    EXPECT_EQ(tags().getObject<Tagged>("Nobody"), nullptr);
}
