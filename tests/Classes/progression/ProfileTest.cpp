/*
 * Follows a profile through first launch, later launches, hero and wall saves, level progress,
 * settings, currencies and the objects it owns. A typical test changes the live profile,
 * relaunches to drop what is in memory, and checks what came back or what the plist files contain.
 * Several checks depend on which files exist, since the profile writes a piece when it changes and
 * should leave the others alone. Time-dependent parts run on the fixture's manual clock, which a
 * test advances by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ProfileTestFixture.h"
#include "app/EventDispatcherHelper.h"
#include "base/Log.h"
#include "entity/InfoComponent.h"
#include "progression/AchievementsTracker.h"
#include "progression/EnergyHandler.h"
#include "progression/Inventory.h"
#include "progression/Serializable.h"
#include "progression/StaticEffectsManager.h"
#include "scene/Component.h"
#include "scene/Node.h"

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

using ProfileLaunchTest = ProfileTest;

TEST_F(ProfileLaunchTest, FirstLaunchWritesTheHeroesTheFirstChapterAndTheCave) {
    // The profile has to be created before the listing below, because its folder does not exist
    // until then.
    Profile& p = profile();

    // The set is exact: inventory, energy and achievements get no file until they have something
    // to save.
    EXPECT_EQ(profileFiles(), (std::set<std::string>{"Gnome.plist", "Scenario.plist", "Settings.plist",
                                                     "Witcher.plist", "Wizard.plist"}));
    for (const char* hero : {"Witcher", "Gnome", "Wizard"}) {
        // The starting heroes are unlocked although their files hold empty dictionaries; nothing
        // of the template is copied into them.
        EXPECT_TRUE(readSaved(Profile::heroFileName(hero)).empty()) << hero;
        EXPECT_TRUE(p.isHeroUnlocked(hero)) << hero;
        EXPECT_FLOAT_EQ(p.getEnergyHandler()->getEnergy(hero), 3.0f) << hero;
    }
    EXPECT_EQ(readSaved("Scenario.plist"), (VariantMap{{"UChapter_1", 1}}));
    EXPECT_EQ(readSaved("Settings.plist"), (VariantMap{{"OpenedFields", VariantList{"Cave"}}}));
    // The single completed level is the UChapter_1 marker, not a played level.
    EXPECT_EQ(p.getCompletedLevelsCount(), 1);
    EXPECT_TRUE(p.getInventory()->getItems().empty());
    EXPECT_FLOAT_EQ(p.getCurrencyAmount(Profile::CURRENCY_COINS), 0.0f);
}

// Nothing changes between the two launches, so a backup would reveal a needless write.
TEST_F(ProfileLaunchTest, LaterLaunchRewritesNothing) {
    profile();
    relaunch();
    // Every rewrite keeps the previous file as a backup.
    for (const std::string& name : profileFiles()) EXPECT_EQ(name.find(".bak"), std::string::npos) << name;
}

// Witcher drops from 3 to 0 and regains one point per unit of clock time, so an advance of 2 gives
// 2. Gnome was full and stays at 3.
TEST_F(ProfileLaunchTest, FirstEnergyEventWritesTheEnergyAndALaterLaunchCatchesUp) {
    profile().getEnergyHandler()->decreaseEnergy("Witcher", 3.0f);
    ASSERT_TRUE(std::filesystem::exists(profilePath("EnergyState.plist")));

    clock_.advance(2.0);
    EnergyHandler& energy = *relaunch().getEnergyHandler();
    EXPECT_FLOAT_EQ(energy.getEnergy("Witcher"), 2.0f);
    EXPECT_FLOAT_EQ(energy.getEnergy("Gnome"), 3.0f);  // never above the maximum
}

TEST_F(ProfileLaunchTest, LevelVictoryEventsUnlockHeroesAndChapters) {
    // The profile must exist before the events are sent, because it is the listener that acts on
    // them.
    Profile& p = profile();
    EventDispatcherHelper::getInstance().dispatchEvent("UnlockHero", Variant("Knight"));
    EventDispatcherHelper::getInstance().dispatchEvent("UnlockChapter", Variant(3));
    EXPECT_TRUE(p.isHeroUnlocked("Knight"));
    EXPECT_TRUE(p.isChapterUnlocked(3));
    EXPECT_TRUE(relaunch().isChapterUnlocked(3));
}

TEST_F(ProfileLaunchTest, ReplacedProfileStopsListening) {
    Profile::loadOrCreateProfile("Other");
    Profile::loadOrCreateProfile("Default3");  // "Other" is gone; a listener left behind would crash
    EventDispatcherHelper::getInstance().dispatchEvent("UnlockChapter", Variant(4));
    EXPECT_TRUE(profile().isChapterUnlocked(4));
    // Loads "Other" again from its own files. Had it still been listening, the event would have
    // unlocked chapter 4 there too.
    EXPECT_FALSE(Profile::loadOrCreateProfile("Other")->isChapterUnlocked(4));
}

// Heroes and walls

class ProfileHeroTest : public ProfileTest {
protected:
    // The template's Equipment carries a "Filters" key so that a test can tell replacing the value
    // from merging into it.
    void SetUp() override {
        ProfileTest::SetUp();
        writeData("Units/Witcher/default.plist",
                  {{"Renderer", VariantMap{{"Type", "Node"}}},
                   {"Equipment", VariantMap{{"Slots", VariantList{VariantMap{{"Name", "Weapon"}}}},
                                            {"Filters", VariantList{}}}},
                   {"Skills", VariantMap{{"Skills", VariantList{}}}}});
        writeData("Units/Witcher/wall.plist", {{"Health", VariantMap{{"MaxHealth", 300}}}});
    }
};

// Saved and template dictionaries are combined at the top level only: the saved Equipment wins as
// a whole, while Renderer and Skills still come from the template. The file keeps just the changed
// key, so later template changes to the other keys still reach the hero.
TEST_F(ProfileHeroTest, SavedTopLevelKeysReplaceTheTemplatesWhole) {
    const VariantMap equipment{{"Slots", VariantList{VariantMap{{"Name", "Ring"}}}}};
    profile().updateHero("Witcher", "Equipment", equipment);
    profile().unlockHero("Witcher");  // already unlocked: keeps the saved hero

    VariantMap hero = relaunch().getHero("Witcher");
    EXPECT_EQ(hero.at("Equipment"), Variant(equipment));  // no "Filters" from the template
    EXPECT_EQ(hero.at("Renderer"), Variant(VariantMap{{"Type", "Node"}}));
    EXPECT_TRUE(hero.count("Skills"));
    EXPECT_EQ(readSaved("Witcher.plist"), (VariantMap{{"Equipment", equipment}}));
}

// A hero with nothing saved is the template unchanged, and a name without a template gives an
// empty dictionary instead of failing. The wall has a template of its own.
TEST_F(ProfileHeroTest, MissingFilesGiveTheTemplateAndUnknownHeroesNothing) {
    std::filesystem::remove(profilePath("Witcher.plist"));
    EXPECT_EQ(profile().getHero("Witcher"), profile().getHeroTemplate("Witcher"));
    EXPECT_TRUE(profile().getHero("Nobody").empty());
    EXPECT_EQ(profile().getWall("Witcher").at("Health"), Variant(VariantMap{{"MaxHealth", 300}}));
}

// A component that saves itself, beside one that does not.
class SavedComponent : public engine::Component, public Serializable {
public:
    // The autorelease pool owns the new object at first, so it needs another owner, such as a
    // node, before a relaunch drains the pool.
    static SavedComponent* create() { return engine::makeAutoreleased<SavedComponent>(); }
    void toValueMap(VariantMap& dictionary) const override { dictionary["Level"] = 2; }
};

// The component's name becomes the key and its toValueMap result the value. The plain component is
// attached and named as well, but cannot save itself and leaves no trace. Hero and wall follow the
// same rule into separate files.
TEST_F(ProfileHeroTest, SavingANodeKeepsOnlySerializableComponents) {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    SavedComponent* skills = SavedComponent::create();
    skills->setName("Skills");
    engine::Component* plain = engine::makeAutoreleased<engine::Component>();
    plain->setName("Info");
    node->addComponent(skills);
    node->addComponent(plain);

    profile().updateHero("Witcher", node.get());
    profile().updateWall("Witcher", node.get());

    const VariantMap expected{{"Skills", VariantMap{{"Level", 2}}}};
    EXPECT_EQ(readSaved("Witcher.plist"), expected);
    EXPECT_EQ(readSaved("Witcher_wall.plist"), expected);
    EXPECT_EQ(relaunch().getWall("Witcher").at("Skills"), Variant(VariantMap{{"Level", 2}}));
}

// InfoComponent gets no name here and must still be saved under "Info", the key that is read back.
TEST_F(ProfileHeroTest, HeroSavedFromItsNodeKeepsItsInfo) {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    ww::InfoComponent* info = ww::InfoComponent::create();
    info->setupWithDictionary({{"Name", "Witcher"}, {"Score", 12}});
    node->addComponent(info);

    profile().updateHero("Witcher", node.get());

    const VariantMap saved = relaunch().getHero("Witcher").at("Info").asValueMap();
    // The saved dictionary goes into a second component and the two are compared by what they
    // report, which shows that the saved form is also valid input for setupWithDictionary.
    engine::RefPtr<ww::InfoComponent> restored = ww::InfoComponent::create();
    restored->setupWithDictionary(saved);
    EXPECT_EQ(restored->asValueMap(), info->asValueMap());
    EXPECT_EQ(restored->getValue("Score").asInt(), 12);
}

// Progress and settings

using ProfileProgressTest = ProfileTest;

// One repeatable change and the file it is expected to write.
struct RepeatCase {
    const char* name;
    const char* file;
    std::function<void(Profile&)> change;
};

// The file and its backup are deleted after the first change, so a second write would show as the
// file coming back. This works because the running profile keeps its state in memory and does not
// need the file again.
TEST_F(ProfileProgressTest, RepeatingAChangeThatIsAlreadyDoneWritesNothing) {
    const RepeatCase cases[] = {
        {"unlockChapter", "Scenario.plist", [](Profile& p) { p.unlockChapter(2); }},
        {"openBattleField", "Settings.plist", [](Profile& p) { p.openBattleField("Forest"); }},
    };
    for (const RepeatCase& c : cases) {
        c.change(profile());
        const VariantMap written = readSaved(c.file);
        std::filesystem::remove(profilePath(c.file));
        std::filesystem::remove(profilePath(std::string(c.file) + ".bak"));
        c.change(profile());
        EXPECT_FALSE(std::filesystem::exists(profilePath(c.file))) << c.name;
        // Guards the check above: without content from the first change, a missing file would
        // prove nothing.
        EXPECT_FALSE(written.empty()) << c.name;
    }
    EXPECT_EQ(profile().getOpenedBattleFields(), (VariantList{"Cave", "Forest"}));
}

// A removed lock is stored under its own key, "3Lock", beside the level's "3". With the chapter
// marker that makes 3, so this count is about markers and not about distinct levels.
TEST_F(ProfileProgressTest, MarkersCountAsCompletedLevels) {
    Profile& p = profile();
    p.removeLock("3");
    p.setLevelCompleted("3");
    EXPECT_TRUE(p.isLockRemoved("3"));
    EXPECT_EQ(p.getCompletedLevelsCount(), 3);
    EXPECT_EQ(readSaved("Scenario.plist"), (VariantMap{{"UChapter_1", 1}, {"3Lock", 1}, {"3", 1}}));
}

// Reading with a default must not store that default. Neither setter is followed by a save call,
// so the relaunch shows that each wrote at once. "Before" and "After" are tracked separately for
// the same quest.
TEST_F(ProfileProgressTest, SettingsAreWrittenAtOnceAndDefaultsAreNotStored) {
    Profile& p = profile();
    EXPECT_EQ(p.getValueForKey("DecisionScore", 0), Variant(0));
    EXPECT_FALSE(p.wasQuestShown("Intro", "Before"));
    p.setQuestWasShown("Intro", "Before");
    p.setValueForKey(5, "DecisionScore");

    Profile& again = relaunch();
    EXPECT_TRUE(again.wasQuestShown("Intro", "Before"));
    EXPECT_FALSE(again.wasQuestShown("Intro", "After"));
    EXPECT_EQ(again.getValueForKey("DecisionScore", 0).asInt(), 5);
    EXPECT_FALSE(readSaved("Settings.plist").count("NeedsMerge"));
}

// Currencies live in UserDefault, outside the profile folder. Gems go from 0 to -5: a reduction is
// neither refused nor stopped at zero, so callers must check the balance themselves. Each of the
// two changes notifies once.
TEST_F(ProfileProgressTest, CurrenciesAreFlushedAtOnceWithoutClamping) {
    int notifications = 0;
    ww::EventSubscription subscription =
        ww::listenEvent(Profile::CURRENCY_COUNT_CHANGED_NOTIFICATION, [&](Profile* changed) {
            EXPECT_EQ(changed, Profile::getInstance());
            ++notifications;
        });
    profile().increaseCurrencyAmount(Profile::CURRENCY_COINS, 100);
    profile().reduceCurrencyAmount(Profile::CURRENCY_GEMS, 5);
    subscription.reset();

    engine::UserDefault::getInstance().reload();  // what is on disk, as after a crash
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 100.0f);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), -5.0f);
    EXPECT_EQ(notifications, 2);
}

// The owned objects

using ProfileOwnedObjectsTest = ProfileTest;

// Four entries go in and two come out: the missing file and the number 7 are dropped without
// stopping the rest. "Items/Sword" is saved with its extension added.
TEST_F(ProfileOwnedObjectsTest, InventoryIsSavedAsItemPathsOnEveryChange) {
    writeData("Items/Sword.plist", {{"Class", "Equip"}, {"Name", "Sword"}});
    writeData("Items/Potion.plist", {{"Class", "Consumable"}, {"Name", "Potion"}});
    Inventory& inventory = *profile().getInventory();
    {
        engine::ScopedLogCapture log;
        inventory.addItems(VariantList{"Items/Sword", "Items/Potion.plist", "Items/Missing", 7});
        EXPECT_TRUE(log.contains("missing key Class"));  // the file that is not there
    }
    EXPECT_EQ(readSaved("Inventory.plist"),
              (VariantMap{{"Items", VariantList{"Items/Sword.plist", "Items/Potion.plist"}}}));

    Inventory& loaded = *relaunch().getInventory();
    ASSERT_EQ(loaded.getItems().size(), 2u);
    // The removal alone rewrites the file; no separate save is needed.
    loaded.removeItem(loaded.getFirstItem("Sword"));
    EXPECT_EQ(readSaved("Inventory.plist"), (VariantMap{{"Items", VariantList{"Items/Potion.plist"}}}));
}

// A duration of 0 means no expiry. Strength lasts 60 and is already gone at exactly 60, leaving
// one entry.
TEST_F(ProfileOwnedObjectsTest, StaticEffectsSurviveARelaunchUntilTheyExpire) {
    const VariantList effects{VariantMap{{"Name", "Damage"}}};
    profile().getStaticEffectsManager()->addEffects("Strength", effects, 60);
    profile().getStaticEffectsManager()->addEffects("Forever", effects, 0);

    StaticEffectsManager& manager = *relaunch().getStaticEffectsManager();
    ASSERT_EQ(manager.getEntries().size(), 2u);
    // Strength was added first but comes back second, so the entries do not keep the order in
    // which they were added.
    EXPECT_EQ(manager.getEntries()[1].name, "Strength");
    EXPECT_EQ(manager.getEntries()[1].effects, effects);

    clock_.advance(60);
    manager.removeExpiredEffects();
    EXPECT_EQ(relaunch().getStaticEffectsManager()->getEntries().size(), 1u);
}

TEST_F(ProfileOwnedObjectsTest, AchievementsSkipFoldersAndKeepSavedProgress) {
    writeData("Achievements/Slayer.plist",
              {{"Class", "Achievement"},
               {"Tasks", VariantList{VariantMap{
                             {"Class", "MonsterDeathTracker"}, {"Name", "Kill"}, {"Count", 500}}}}});
    // The fixture leaves the directory index empty, so the achievements folder is described here,
    // with "Old" as a folder among the files. This has to happen before the profile is created.
    FileUtilsExtension::getInstance().setDirectoryIndex(
        {{"res", VariantMap{{"Achievements", VariantMap{{"Slayer.plist", true}, {"Old", VariantMap{}}}}}}},
        engine::FileUtils::getInstance().getSearchPaths());
    const VariantMap progress{{"Slayer", VariantMap{{"Kill", VariantMap{{"CurrentCount", 4}}}}}};
    // Progress must be on disk before the first profile() call, since the profile loads it while
    // being built.
    engine::FileUtils::getInstance().writeValueMapToFile(progress, profilePath("Achievements.plist"));

    engine::ScopedLogCapture log;
    Profile& p = profile();
    EXPECT_EQ(log.assertionCount(), 1u);
    ASSERT_EQ(p.getAchievementsTracker()->getDefinitions().size(), 1u);
    // The definition has no Name of its own; it takes the file name without the extension.
    EXPECT_EQ(p.getAchievementsTracker()->getDefinitions()[0].at("Name"), Variant("Slayer"));
    // Saving straight after loading must give back the same dictionary, with the count still at 4
    // of 500.
    p.saveAchievements();
    EXPECT_EQ(readSaved("Achievements.plist"), progress);
}

}  // namespace
}  // namespace ww::testing
