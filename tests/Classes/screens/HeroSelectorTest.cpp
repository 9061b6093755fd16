/*
 * Drives the hero row in a scene and checks which hero is current, how the portraits are lit and
 * what is stored in the profile. Some tests read the shipped layout, others assemble a
 * three-portrait selector by hand so that a locked hero can be included. The last choice is a user
 * setting: a test that needs a particular starting hero writes it before the selector is built or
 * read. Tints take time after a layout is read, so colours there are compared once some frames
 * have passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/progression/ProfileTestFixture.h"
#include "PrepareTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "progression/EnergyBar.h"
#include "screens/HeroSelector.h"
#include "support/ScreenGeometry.h"
#include "support/TestNames.h"

using namespace ww;
using engine::Color3B;

namespace {

// Yields a plain bool from the three channels, so a failed check reports true or false and not the
// colours themselves.
bool sameColor(const Color3B& a, const Color3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class HeroSelectorTest : public preparetest::PrepareFixture {
protected:
    void SetUp() override {
        PrepareFixture::SetUp();
        // The two classes are registered under their layout names before any layout is read.
        // readShipped casts the root it gets to HeroSelector, so a root made as another type would
        // come back as null.
        engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
        library.registerClass<HeroSelector>(HeroSelector::LAYOUT_CLASS_NAME);
        library.registerClass<EnergyBar>(EnergyBar::LAYOUT_CLASS_NAME);
    }
    HeroSelector* readShipped() {
        // The cast gives null when the layout's root is of another type, which is why callers
        // assert the result before using it.
        auto* selector = dynamic_cast<HeroSelector*>(readIntoScene("HeroSelector"));
        frames(30);  // past the tints
        return selector;
    }
    // A selector of three portraits built as its layout would be, one of a hero the profile has
    // never unlocked.
    HeroSelector* buildSmall() {
        HeroSelector* selector = HeroSelector::create();
        for (const char* hero : {"Witcher", "Gnome", "Paladin"}) {
            engine::Node* portrait = engine::Node::create();
            portrait->setContentSize({100, 100});
            selector->addChild(portrait);
            // The member name is a prefix and a hero, such as "Hero/Gnome", and the selector must
            // claim it by returning true.
            EXPECT_TRUE(selector->onAssignLayoutMember(std::string("Hero/") + hero, portrait));
        }
        // A name of one part is somebody else's member.
        EXPECT_FALSE(selector->onAssignLayoutMember("Hero", engine::Node::create()));
        // Keeps the order of a real load: portraits are assigned first, then the selector is told
        // that loading is complete, and it joins the scene last.
        selector->onLayoutNodeLoaded(selector);
        scene->addChild(selector);
        return selector;
    }
};

struct LastSelection {
    // Becomes the suffix of the generated test name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    const char* saved;  // nullptr: never saved
    const char* expected;
};

class HeroSelectorStartTest : public HeroSelectorTest, public ::testing::WithParamInterface<LastSelection> {};

// The hero the selector starts with: the last one chosen when it can be chosen, else "Witcher".
TEST_P(HeroSelectorStartTest, StartsWithTheLastSelectableHero) {
    const LastSelection& c = GetParam();
    // Written before buildSmall, because the starting hero is decided while the selector is built.
    // The null check also matters because std::string must not be constructed from a null pointer.
    if (c.saved) profile().setUserSetting(HeroSelector::LAST_SELECTION_KEY, std::string(c.saved));
    HeroSelector* selector = buildSmall();
    EXPECT_EQ(selector->getCurrentHero(), c.expected);
    // The last selected hero is the usable one, not the raw setting: with "Paladin" saved, both
    // getters must answer "Witcher".
    EXPECT_EQ(selector->getLastSelectedHero(), c.expected);
}

// Paladin has a portrait in buildSmall but is locked, while Nobody has no portrait at all. These
// are separate reasons to fall back to Witcher, and a missing setting is the third.
INSTANTIATE_TEST_SUITE_P(Saved, HeroSelectorStartTest,
                         ::testing::Values(LastSelection{"Gnome", "Gnome", "Gnome"},
                                           LastSelection{"Locked", "Paladin", "Witcher"},
                                           LastSelection{"NoPortrait", "Nobody", "Witcher"},
                                           LastSelection{"NeverSaved", nullptr, "Witcher"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped row: the current portrait white in the selected cell, the others dark in plain
// cells, each gauge on its own hero.
TEST_F(HeroSelectorTest, ShippedRowShowsTheCurrentHeroLitAndTheOthersDark) {
    // Gnome is not the fallback hero, so a selector that ignored the setting would light Witcher
    // and fail here.
    profile().setUserSetting(HeroSelector::LAST_SELECTION_KEY, std::string("Gnome"));
    HeroSelector* selector = readShipped();
    ASSERT_TRUE(selector);
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (const char* hero : {"Witcher", "Gnome", "Wizard"}) {
        SCOPED_TRACE(hero);
        const bool current = std::string(hero) == "Gnome";
        ASSERT_TRUE(selector->getPortrait(hero));
        EXPECT_TRUE(sameColor(selector->getPortrait(hero)->getDisplayedColor(),
                              current ? Color3B::WHITE : HeroSelector::COLOR_DESELECTED));
        ASSERT_TRUE(selector->getCell(hero));
        // Compares texture objects, not file names, and relies on the cache handing out the same
        // texture for the same image.
        EXPECT_EQ(selector->getCell(hero)->getTexture(),
                  textures.addImage(current ? HeroSelector::SELECTED_CELL_IMAGE : HeroSelector::CELL_IMAGE));
        ASSERT_TRUE(selector->getEnergyBar(hero));
        EXPECT_EQ(selector->getEnergyBar(hero)->getTrackHero(), hero);
    }
}

// The portraits carry no names of their own: each one's label names its hero in the current
// language, within the portrait's width, and greys with it.
TEST_F(HeroSelectorTest, ShippedRowNamesEachHeroInTheCurrentLanguage) {
    testsupport::useBuiltDirectoryIndex();
    struct Case {
        const char* language;
        std::vector<std::string> names;  // Witcher, Gnome, Wizard
    };
    for (const Case& c :
         {Case{"ru", {"Ведьмак", "Гном", "Волшебник"}}, Case{"en", {"Witcher", "Gnome", "Wizard"}}}) {
        SCOPED_TRACE(c.language);
        // The language is set before the layout is read, so the labels under test are built in
        // that language.
        Localization::getInstance()->setLanguage(c.language);
        HeroSelector* selector = readShipped();
        ASSERT_TRUE(selector);
        const char* heroes[] = {"Witcher", "Gnome", "Wizard"};
        for (std::size_t i = 0; i < 3; ++i) {
            engine::Label* name = selector->getNameLabel(heroes[i]);
            ASSERT_TRUE(name) << heroes[i];
            EXPECT_EQ(name->getString(), c.names[i]);
            ASSERT_EQ(name->getParent(), selector->getPortrait(heroes[i]))
                << "moves and greys with the portrait";
            // A label's content size is unscaled. Multiplied by its scale it is measured in the
            // portrait's own units, like the portrait's content width, and half a unit is allowed
            // for rounding.
            EXPECT_LE(name->getContentSize().width * name->getScaleX(),
                      name->getParent()->getContentSize().width * HeroSelector::NAME_WIDTH_SHARE + 0.5f)
                << c.names[i];
            // Without a lower bound, a label squeezed to almost nothing would pass the width
            // check.
            EXPECT_GT(name->getScaleX(), 0.2f) << "still legible";
        }
        // Gnome is not the current hero here, so the label must show the dark tint it takes from
        // its portrait.
        EXPECT_TRUE(
            sameColor(selector->getNameLabel("Gnome")->getDisplayedColor(), HeroSelector::COLOR_DESELECTED));
        // Removes this language's row so that the next pass looks at a row of its own.
        selector->removeFromParent();
    }
    // FileUtilsExtension is shared by the whole program, so the directory index is reset before
    // other tests run.
    FileUtilsExtension::getInstance().resetDirectoryIndex();
}

// A tap on another portrait selects it: sound, tints, cells, the stored choice and the callback.
TEST_F(HeroSelectorTest, TapOnAnotherPortraitSelectsItAndTellsTheCallback) {
    HeroSelector* selector = readShipped();
    ASSERT_TRUE(selector);
    std::vector<std::string> told;
    selector->setCallback([&](const std::string& hero) { told.push_back(hero); });
    // The count is taken before the tap and compared as a difference, so earlier sounds do not
    // matter.
    const int soundsBefore = soundsPlayed(HeroSelector::SELECT_SOUND);
    tap(centreOf(selector->getPortrait("Wizard")));
    frames(30);
    EXPECT_EQ(selector->getCurrentHero(), "Wizard");
    EXPECT_EQ(told, std::vector<std::string>{"Wizard"});
    EXPECT_EQ(soundsPlayed(HeroSelector::SELECT_SOUND), soundsBefore + 1);
    EXPECT_EQ(profile().getUserSetting(HeroSelector::LAST_SELECTION_KEY, std::string()).asString(), "Wizard");
    EXPECT_TRUE(sameColor(selector->getPortrait("Wizard")->getDisplayedColor(), Color3B::WHITE));
    EXPECT_TRUE(
        sameColor(selector->getPortrait("Witcher")->getDisplayedColor(), HeroSelector::COLOR_DESELECTED));

    // The current hero's portrait is inert.
    tap(centreOf(selector->getPortrait("Wizard")));
    // The list still has its single entry from the first tap, so tapping the current hero did not
    // call back again.
    EXPECT_EQ(told.size(), 1u);
}

// A touch lights the portrait only while inside; one that ends outside selects nothing and leaves
// it dark.
TEST_F(HeroSelectorTest, TouchEndingOutsideLeavesThePortraitGrey) {
    HeroSelector* selector = readShipped();
    ASSERT_TRUE(selector);
    engine::Node* gnome = selector->getPortrait("Gnome");
    const engine::Vec2 inside = centreOf(gnome);
    // Far enough above the portrait's centre to leave it, so moving between the two points crosses
    // its edge.
    const engine::Vec2 outside = inside + engine::Vec2{0, 400};
    frames(1);
    // The phases are sent one at a time instead of through tap, so the tint can be checked between
    // them. It must change at once, as no frame runs before the checks.
    ASSERT_TRUE(input().dispatchTouchBegan(inside));
    EXPECT_TRUE(sameColor(gnome->getDisplayedColor(), Color3B::WHITE));
    input().dispatchTouchMoved(outside);
    EXPECT_TRUE(sameColor(gnome->getDisplayedColor(), HeroSelector::COLOR_DESELECTED));
    input().dispatchTouchMoved(inside);
    EXPECT_TRUE(sameColor(gnome->getDisplayedColor(), Color3B::WHITE));
    // The last move was back inside, so this proves that the point where the touch ends decides,
    // not the last move.
    input().dispatchTouchEnded(outside);
    frames(30);
    EXPECT_EQ(selector->getCurrentHero(), "Witcher");
    EXPECT_TRUE(sameColor(gnome->getDisplayedColor(), HeroSelector::COLOR_DESELECTED));
}

TEST_F(HeroSelectorTest, EnergyMemberThatIsNoGaugeIsReported) {
    HeroSelector* selector = HeroSelector::create();
    engine::ScopedLogCapture capture;
    // The name is claimed even though the node is of the wrong type: the call returns true, logs
    // the problem and stores no gauge.
    EXPECT_TRUE(selector->onAssignLayoutMember("Energy/Gnome", engine::Node::create()));
    EXPECT_TRUE(capture.contains("no energy bar"));
    EXPECT_EQ(selector->getEnergyBar("Gnome"), nullptr);
}

}  // namespace
