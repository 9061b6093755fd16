/*
 * Checks how a level turns its definition map into rewards, music, requirements, enemy lists and
 * quests. The fixture writes small potion, item and text files into a fresh profile's data folder,
 * and the tests pass definitions to Level::create, mostly through the levelWith helper. Where a
 * result is drawn at random, a test runs over a range of seeds and checks what must hold for each
 * of them. Quests depend on the current language, which is shared state, so the fixture saves it
 * before a test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../progression/ProfileTestFixture.h"
#include "app/Collections.h"
#include "app/Localization.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "progression/Money.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Levels built in a fresh profile, with item, potion and quest files in the test's data folder.
class LevelTest : public ww::testing::ProfileTest {
protected:
    // The base set-up comes first, because the files below are written into the data folder of its
    // profile.
    void SetUp() override {
        ProfileTest::SetUp();
        // Each potion that can be drawn gets a file, so a top-up fails to load one just where a
        // test has removed the file.
        for (const char* potion : Level::RANDOM_POTIONS)
            writeData(std::string(potion) + ".plist", {{"Class", "Consumable"}, {"Name", potion}});
        for (const char* item : {"Items/Sword", "Items/Ring", "Items/Helmet"})
            writeData(std::string(item) + ".plist", {{"Class", "Equip"}, {"Name", item}});
        // Texts in both languages, so that either can be made current.
        VariantMap languages;
        // The loop also fills the index entries, which gives languages the shape {"en":
        // {"Texts.plist": true}, "ru": {"Texts.plist": true}}.
        for (const char* language : {"en", "ru"}) {
            writeData(std::string("Localization/") + language + "/Texts.plist", {{"Title", language}});
            languages[language] = VariantMap{{"Texts.plist", true}};
        }
        // The index is set by hand to match the files just written, with the folders nested as
        // res, Localization, language.
        FileUtilsExtension::getInstance().setDirectoryIndex(
            VariantMap{{"res", VariantMap{{"Localization", languages}}}},
            engine::FileUtils::getInstance().getSearchPaths());
        // The Localization object is shared by the whole test program, so a language set by one
        // test would otherwise carry over into the next.
        savedLanguage_ = Localization::getInstance()->getLanguage();
    }
    // Undoes the set-up in reverse order: the language goes back first, then the base fixture is
    // taken down.
    void TearDown() override {
        Localization::getInstance()->setLanguage(savedLanguage_);
        ProfileTest::TearDown();
    }

    static VariantMap itemReward(const std::string& path) { return {{"Item", path}}; }
    static VariantMap coins(float amount) { return {{"Currency", "Coins"}, {"Amount", amount}}; }
    // Builds a definition around the given rewards. "Rewards" is assigned and so replaces a value
    // in extra, while emplace leaves an existing key alone, so a test can pass its own "Waves" or
    // "BattleField" and keep it.
    static VariantMap levelWith(VariantList rewards, VariantMap extra = {}) {
        extra["Rewards"] = std::move(rewards);
        extra.emplace("BattleField", "Cave");
        extra.emplace("Waves", VariantList{});
        return extra;
    }
    // Collects the item rewards whose path starts with "Potions/"; rfind with position 0 matches
    // at the start of the string and nowhere else. Order and duplicates are kept, since the tests
    // compare the list with a set to find repeats.
    static std::vector<std::string> potionPaths(const Level& level) {
        std::vector<std::string> paths;
        for (const auto& reward : level.getVictoryRewards())
            if (reward->getKind() == Reward::ITEM &&
                reward->getItem()->getFilePath().rfind("Potions/", 0) == 0)
                paths.push_back(reward->getItem()->getFilePath());
        return paths;
    }

    // Language that was current before the test, restored in TearDown.
    std::string savedLanguage_;
};

// One top-up case: how many item rewards the definition has and how many potions must join them.
// The two add up to three, for example 1 and 2.
struct TopUpCase {
    const char* name;
    int itemRewards;
    std::size_t potionsAdded;
};

class LevelTopUpTest : public LevelTest, public ::testing::WithParamInterface<TopUpCase> {};

// Rewards for the top-up cases, taken from the front. SetUp writes a file for each path, and
// itemRewards must not exceed the length of this array.
const char* const ITEMS[] = {"Items/Sword", "Items/Ring", "Items/Helmet"};

}  // namespace

// Up to three item rewards in all; the added potions are distinct, whatever the draws.
TEST_P(LevelTopUpTest, TopsUpItemRewardsWithDistinctPotions) {
    // The coins stand first to show that money does not count towards the three items: with no
    // item rewards the level still gains three potions and ends with four rewards.
    VariantList rewards{coins(100)};
    for (int i = 0; i < GetParam().itemRewards; ++i) rewards.emplace_back(itemReward(ITEMS[i]));
    for (long seed = 1; seed <= 25; ++seed) {
        // Seeding comes before the level is built, so a failure can be repeated with the seed
        // printed in the message.
        seedRandom(seed);
        RefPtr<Level> level = Level::create("Test", levelWith(rewards));
        ASSERT_TRUE(level);
        const std::vector<std::string> potions = potionPaths(*level);
        EXPECT_EQ(potions.size(), GetParam().potionsAdded) << "seed " << seed;
        // A set drops repeats, so equal sizes mean that no potion was added twice.
        EXPECT_EQ(std::set<std::string>(potions.begin(), potions.end()).size(), potions.size())
            << "seed " << seed;
        // Nothing given is lost and nothing else is added: in the case "One", coins and a sword
        // plus two potions make four.
        EXPECT_EQ(level->getVictoryRewards().size(), rewards.size() + GetParam().potionsAdded);
    }
}

// The lambda takes the name of each case as the test's suffix, so a failure reads "One" and not an
// index.
INSTANTIATE_TEST_SUITE_P(ItemRewards, LevelTopUpTest,
                         ::testing::Values(TopUpCase{"None", 0, 3}, TopUpCase{"One", 1, 2},
                                           TopUpCase{"Three", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offered potion counts as one of the three items, so two more are added, and neither of them
// may be the large health potion again.
TEST_F(LevelTest, PotionAlreadyOfferedIsNeverAddedAgain) {
    for (long seed = 1; seed <= 30; ++seed) {
        seedRandom(seed);
        RefPtr<Level> level = Level::create("Test", levelWith({itemReward("Potions/Health/large")}));
        int health = 0;
        // The comparison yields 0 or 1, so health becomes the number of rewards with that path.
        for (const std::string& path : potionPaths(*level))
            health += path.find("Potions/Health/large") != std::string::npos;
        EXPECT_EQ(health, 1) << "seed " << seed;
        EXPECT_EQ(potionPaths(*level).size(), 3u);
    }
}

// The chance is 14 times the modifier, with 1 as the result for a modifier of zero: no key gives
// 14, 2.0 gives 28, and 0 gives 1 rather than 0.
TEST_F(LevelTest, DropModifierSetsTheAddedPotionsChance) {
    const struct {
        const char* name;
        VariantMap extra;
        float chance;
    } cases[] = {
        {"Default", {}, 14}, {"Zero", {{"DropModifier", 0}}, 1}, {"Double", {{"DropModifier", 2.0}}, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Level> level = Level::create("Test", levelWith({coins(10)}, c.extra));
        const RewardList rewards = level->getVictoryRewards();
        // One coins reward and three added potions. The size is asserted because the lines below
        // index into the list.
        ASSERT_EQ(rewards.size(), 4u);
        // Given rewards come before the added ones and keep their own chance, which is 100 here
        // because the definition names none.
        EXPECT_FLOAT_EQ(rewards[0]->getChance(), 100);
        for (std::size_t i = 1; i < rewards.size(); ++i) EXPECT_FLOAT_EQ(rewards[i]->getChance(), c.chance);
    }
}

// A survival level keeps just the rewards it was given, although a lone coins reward would bring
// three potions in another mode.
TEST_F(LevelTest, SurvivalLevelGainsNoPotions) {
    RefPtr<Level> level = Level::create("Survival", levelWith({coins(1000)}, {{"Mode", "SURVIVAL"}}));
    EXPECT_EQ(level->getVictoryRewards().size(), 1u);
}

TEST_F(LevelTest, PotionThatCannotBeLoadedIsReportedAndPassedOver) {
    // Removes three of the files that SetUp wrote, so a draw of one of these potions finds nothing
    // to load.
    for (const char* missing : {"Potions/Damage/large", "Potions/Health/large", "Potions/AttackSpeed/large"})
        std::filesystem::remove(dir_ / ("res/" + std::string(missing) + ".plist"));
    for (long seed = 1; seed <= 10; ++seed) {
        seedRandom(seed);
        // A new capture for each seed, opened before the level is built, keeps the reports of one
        // round out of the count of the next.
        engine::ScopedLogCapture log;
        RefPtr<Level> level = Level::create("Test", levelWith({}));
        ASSERT_TRUE(level);
        // Two of five potions load: the top-up ends once every potion was tried.
        EXPECT_EQ(potionPaths(*level).size(), 2u);
        EXPECT_TRUE(log.contains("cannot be loaded"));
        // At least one report for each of the three missing potions: the level wants three items
        // and finds two, so it has to try them all before it gives up.
        EXPECT_GE(log.assertionCount(), 3u);
    }
}

TEST_F(LevelTest, DefeatRewardIsGivenOrATenthOfTheVictoryCoins) {
    // The victory coins are summed before the tenth is taken: (500 + 300) / 10 = 80. The ten gems
    // neither add to the sum nor give a defeat reward of their own.
    RefPtr<Level> derived = Level::create(
        "Test", levelWith({coins(500), coins(300), VariantMap{{"Currency", "Gems"}, {"Amount", 10}}}));
    RewardList defeat = derived->getDefeatRewards();
    ASSERT_EQ(defeat.size(), 1u);
    ASSERT_EQ(defeat[0]->getKind(), Reward::MONEY);
    EXPECT_EQ(defeat[0]->getMoney()->getCurrencyName(), "Coins");
    EXPECT_FLOAT_EQ(defeat[0]->getMoney()->getAmount(), 80);

    // A "DefeatReward" in the definition replaces the derived one: the result is 2 gems alone,
    // without the 50 coins that a tenth of 500 would give.
    RefPtr<Level> given = Level::create(
        "Test", levelWith({coins(500)}, {{"DefeatReward", VariantMap{{"Currency", "Gems"}, {"Amount", 2}}}}));
    defeat = given->getDefeatRewards();
    ASSERT_EQ(defeat.size(), 1u);
    EXPECT_EQ(defeat[0]->getMoney()->getCurrencyName(), "Gems");
    EXPECT_FLOAT_EQ(defeat[0]->getMoney()->getAmount(), 2);
}

// The match is case-sensitive, so "time" falls back to KILL_ALL, as do an unknown word and a
// missing key.
TEST_F(LevelTest, ModeIsTimeOrSurvivalOnlyWhenSpelledExactly) {
    const struct {
        const char* mode;
        LevelMode expected;
    } cases[] = {{"TIME", LevelMode::TIME},         {"SURVIVAL", LevelMode::SURVIVAL},
                 {"time", LevelMode::KILL_ALL},     {"KILL_ALL", LevelMode::KILL_ALL},
                 {"Anything", LevelMode::KILL_ALL}, {nullptr, LevelMode::KILL_ALL}};
    for (const auto& c : cases) {
        VariantMap extra;
        // A null mode stands for a definition without the "Mode" key.
        if (c.mode) extra["Mode"] = c.mode;
        RefPtr<Level> level = Level::create("Test", levelWith({coins(1)}, extra));
        EXPECT_EQ(level->getLevelMode(), c.expected) << (c.mode ? c.mode : "absent");
    }
}

TEST_F(LevelTest, KeysAndTheirDefaults) {
    RefPtr<Level> plain = Level::create("Plain", levelWith({coins(1)}));
    EXPECT_EQ(plain->getName(), "Plain");
    EXPECT_EQ(plain->getBattleFieldName(), "Cave");
    EXPECT_FLOAT_EQ(plain->getRequiredTime(), 100);
    EXPECT_FALSE(plain->hasLock());
    EXPECT_FALSE(plain->hasVictoryEvents());
    EXPECT_EQ(plain->getWinSoundName(), "win.mp3");
    EXPECT_EQ(plain->getLoseSoundName(), "lose.mp3");
    // Without a "Music" key the tune is drawn at random, so the test can ask only that it is one
    // of the defaults.
    const std::set<std::string> tunes(Level::DEFAULT_BATTLE_MUSIC.begin(), Level::DEFAULT_BATTLE_MUSIC.end());
    EXPECT_TRUE(tunes.count(plain->getMusicName())) << plain->getMusicName();

    // Every value differs from its default, so a key that was ignored would show up as the
    // default.
    RefPtr<Level> full =
        Level::create("Full", levelWith({coins(1)}, {{"Time", 45},
                                                     {"Locked", true},
                                                     {"Music", "Audio/Music/cave.mp3"},
                                                     {"WinSound", "a.mp3"},
                                                     {"LoseSound", "b.mp3"},
                                                     {"VictoryEvents", VariantMap{{"UnlockChapter", 2}}}}));
    EXPECT_FLOAT_EQ(full->getRequiredTime(), 45);
    EXPECT_TRUE(full->hasLock());
    EXPECT_EQ(full->getMusicName(), "Audio/Music/cave.mp3");
    EXPECT_EQ(full->getWinSoundName(), "a.mp3");
    EXPECT_EQ(full->getLoseSoundName(), "b.mp3");
    ASSERT_TRUE(full->hasVictoryEvents());
    EXPECT_EQ(full->getVictoryEvents().at("UnlockChapter").asInt(), 2);
}

// The first results are read before any reseeding. If music or potions were drawn again on a later
// call, one of the ten seeds would be likely to change them.
TEST_F(LevelTest, MusicAndPotionsAreDrawnOnceAndKept) {
    RefPtr<Level> level = Level::create("Test", levelWith({}));
    const std::string music = level->getMusicName();
    const std::vector<std::string> potions = potionPaths(*level);
    for (long seed = 1; seed <= 10; ++seed) {
        seedRandom(seed);
        EXPECT_EQ(level->getMusicName(), music);
        EXPECT_EQ(potionPaths(*level), potions);
        // Compares addresses, not contents: two calls must hand out the same reward object. The
        // definition has no rewards, so index 0 is an added potion.
        EXPECT_EQ(level->getVictoryRewards()[0].get(), level->getVictoryRewards()[0].get());
    }
}

TEST_F(LevelTest, CanPlayWhenEveryRequirementHolds) {
    RefPtr<Level> free = Level::create("Free", levelWith({coins(1)}));
    // The second requirement has no "Name". It is still kept in the list, and it does not hold the
    // level back once "1-2" is completed.
    RefPtr<Level> gated = Level::create(
        "Gated",
        levelWith({coins(1)}, {{"Requirements", VariantList{VariantMap{{"Class", "Level"}, {"Name", "1-2"}},
                                                            VariantMap{{"Class", "Level"}}}}}));
    EXPECT_EQ(gated->getRequirements().size(), 2u);
    EXPECT_TRUE(free->canPlay(&profile()));
    EXPECT_FALSE(gated->canPlay(&profile()));
    profile().setLevelCompleted("1-2");
    EXPECT_TRUE(gated->canPlay(&profile()));
}

TEST_F(LevelTest, InvalidDefinitionsAreReportedAndGiveNoLevel) {
    // The capture collects one report for a definition without "Rewards" and one for a name
    // without a level file, hence the count of two.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Level::create("NoRewards", VariantMap{{"BattleField", "Cave"}, {"Waves", VariantList{}}}));
    EXPECT_FALSE(Level::create("Absent"));
    EXPECT_EQ(log.assertionCount(), 2u);

    // With a name alone, Level::create takes the definition from Levels/<name>.plist, which shows
    // that "Absent" failed for want of a file.
    writeData("Levels/Real.plist", levelWith({coins(5)}, {{"Mode", "TIME"}}));
    RefPtr<Level> real = Level::create("Real");
    ASSERT_TRUE(real);
    EXPECT_EQ(real->getLevelMode(), LevelMode::TIME);
}

// A path is built as Units/<Type>/<Skin>.plist, with "default" when there is no skin. The zombie
// without a skin and the one with "default" therefore give the same path, which is listed once
// although it comes from two waves.
TEST_F(LevelTest, EnemyTypesAreSortedPathsOnceEach) {
    const VariantList waves{
        VariantMap{{"ArrayEnemy", VariantList{VariantMap{{"Type", "Monsters/Zombie"}},
                                              VariantMap{{"Type", "Monsters/Ghoul"}, {"Skin", "pale"}}}}},
        VariantMap{{"ArrayEnemy", VariantList{VariantMap{{"Type", "Monsters/Zombie"}, {"Skin", "default"}},
                                              VariantMap{{"Type", "Monsters/Brood"}, {"MaxCount", 3}}}}}};
    RefPtr<Level> level = Level::create("Test", levelWith({coins(1)}, {{"Waves", waves}}));
    const std::set<std::string> expected{"Units/Monsters/Brood/default.plist",
                                         "Units/Monsters/Ghoul/pale.plist",
                                         "Units/Monsters/Zombie/default.plist"};
    EXPECT_EQ(level->getLevelEnemiesTypes(), expected);
    EXPECT_EQ(level->getWavesCount(), 2);
    // Wave indices start at 0, so this is the second wave, with its two entries.
    EXPECT_EQ(dictionaryGetVector(level->getWaveInfo(1), "ArrayEnemy").size(), 2u);
}

// Quests are shown in Russian only; the ending follows the decision score.
TEST_F(LevelTest, QuestNeedsTheQuestLanguage) {
    writeData("Quests/Intro.plist", {{"Setup", VariantList{VariantMap{}}}, {"Background", "Castle"}});
    RefPtr<Level> level = Level::create("Test", levelWith({coins(1)}, {{"StartQuest", "Intro"}}));
    // The same level object is asked in both languages, so the language must be looked at when the
    // quest is requested and not when the level is created.
    Localization::getInstance()->setLanguage("en");
    EXPECT_FALSE(level->getStartQuest());
    Localization::getInstance()->setLanguage("ru");
    RefPtr<QuestInfo> quest = level->getStartQuest();
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->getBackgroundName(), "Castle");
    // The quest names its own background, so the battlefield is not used behind it.
    EXPECT_FALSE(quest->getBattleFieldBackground());
    EXPECT_EQ(quest->getSetup().size(), 1u);
    EXPECT_FALSE(level->getEndQuest());  // no key: none, and nothing reported
}

// "GameFinish" has no quest file here; it stands for one of three files, chosen by score. Scores 3
// to 5 give the neutral ending, lower ones the evil and higher ones the good, so the cases sit on
// both sides of each border.
TEST_F(LevelTest, GameFinishPicksTheEndingByDecisionScore) {
    for (const char* ending : {"EndingEvil", "EndingNeutral", "EndingGood"})
        writeData(std::string("Quests/") + ending + ".plist", {{"Setup", VariantList{}}, {"Ending", ending}});
    RefPtr<Level> level = Level::create("Test", levelWith({coins(1)}, {{"EndQuest", "GameFinish"}}));
    Localization::getInstance()->setLanguage("ru");
    const struct {
        int score;
        const char* ending;
    } cases[] = {
        {2, "EndingEvil"}, {3, "EndingNeutral"}, {5, "EndingNeutral"}, {6, "EndingGood"}, {-4, "EndingEvil"}};
    for (const auto& c : cases) {
        // The level stays the same while the score changes, so getEndQuest must read the score on
        // every call.
        profile().setValueForKey(c.score, "DecisionScore");
        RefPtr<QuestInfo> quest = level->getEndQuest();
        ASSERT_TRUE(quest) << c.score;
        EXPECT_EQ(quest->getDictionary().at("Ending").asString(), c.ending) << c.score;
        // No background of its own: the level's battlefield stands behind the quest.
        EXPECT_EQ(quest->getBackgroundName(), "Cave");
        EXPECT_TRUE(quest->getBattleFieldBackground());
    }
}

// A file with no keys is treated like a file that does not exist: no quest, and a message that
// covers both cases.
TEST_F(LevelTest, MissingOrEmptyQuestFileGivesNoQuest) {
    writeData("Quests/Empty.plist", {});
    Localization::getInstance()->setLanguage("ru");
    for (const char* name : {"Empty", "Nowhere"}) {
        RefPtr<Level> level = Level::create("Test", levelWith({coins(1)}, {{"StartQuest", name}}));
        // Opened after the level is created, so the message must come from the request for the
        // quest.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(level->getStartQuest()) << name;
        EXPECT_TRUE(log.contains("missing or empty")) << name;
    }
}
