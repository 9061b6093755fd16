/*
 * Buys skill levels on a hero and a wall, and checks that money and level change together, both on
 * the nodes and in the saved profile. A test starts from startOver, which clears the profile and
 * the key-value store and rebuilds both nodes from the unit templates. Skills added to a node
 * afterwards are not in the profile until something saves them, so a rebuild can lose them.
 * SkillUpgrade works on the current nodes and the profile at once, and savedAfterRelaunch reads
 * what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/progression/SkillTestSupport.h"
#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "entity/NodeLinkComponent.h"
#include "progression/Skill.h"
#include "progression/SkillUpgrade.h"
#include "progression/SkillsComponent.h"
#include "scene/Node.h"

using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

constexpr const char* HERO = "Witcher";
using Status = SkillUpgrade::Status;

// What a relaunch finds.
struct Saved {
    float coins = 0;
    int heroLevel = 0;  // of "Witcher/Up" in the hero file
    int wallLevel = 0;  // of "Wall/Stone" in the wall file
    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Saved& s) {
    return out << "coins " << s.coins << ", hero Up " << s.heroLevel << ", wall Stone " << s.wallLevel;
}

// A saved unit wraps its skills twice: a "Skills" map holding a "Skills" list. Full names are
// compared, so "Up" would not find "Witcher/Up". A unit without skills and a skill not listed both
// give -1.
int levelIn(const VariantMap& unit, const std::string& skill) {
    auto skills = unit.find("Skills");
    if (skills == unit.end()) return -1;
    for (const auto& held : skills->second.asValueMap().at("Skills").asValueList())
        if (held.asValueMap().at("Name").asString() == skill) return held.asValueMap().at("Level").asInt();
    return -1;
}

class SkillUpgradeTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // "Up" 1 needs "Base" at 1 on the hero or the wall; "Up" 2 is the top, in gems.
        writeData("Skills/Witcher/Up.plist",
                  skillFile({skillLevel(), skillLevel({summand("Damage", 5)}, 100, {needsSkill("Base", 1)}),
                             VariantMap{{"Cost", VariantMap{{"Currency", "Gems"}, {"Amount", 1}}}}}));
        writeData("Skills/Witcher/Base.plist", skillFile({skillLevel(), skillLevel()}));
        writeData(
            "Skills/Witcher/Both.plist",
            skillFile({skillLevel(), skillLevel({}, 100, {needsSkill("Base", 1), needsSkill("Stone", 1)})}));
        writeData("Skills/Witcher/Free.plist", skillFile({skillLevel(), skillLevel()}));
        writeData("Skills/Wall/Stone.plist",
                  skillFile({skillLevel(), skillLevel({summand("MaxHealth", 50, "Health")}, 300)}));
        writeData("Units/Witcher/default.plist", {{"Skills", heldSkills({{"Witcher/Up", 0}})}});
        writeData("Units/Witcher/wall.plist", {{"Skills", heldSkills({{"Wall/Stone", 0}})}});
    }

    // A new player with `coins` coins, 1 gem and the templates' skills.
    void startOver(float coins = 1000) {
        // The profile object is dropped before its files are deleted, and the store is reloaded
        // after its file and backup are gone; in another order old values in memory could outlive
        // the files.
        Profile::resetForTests();
        std::filesystem::remove_all(dir_ / "Profiles");
        const std::string store = engine::UserDefault::getInstance().getFilePath();
        std::filesystem::remove(store);
        std::filesystem::remove(engine::backupPathFor(store));
        engine::UserDefault::getInstance().reload();
        profile().increaseCurrencyAmount("Coins", coins);
        profile().increaseCurrencyAmount("Gems", 1);
        buildNodes();
    }

public:
    // The hero and the wall as the skills screen builds them.
    void buildNodes() {
        hero_ = unitWithSkills(profile().getHero(HERO));
        wall_ = unitWithSkills(profile().getWall(HERO));
    }
    static RefPtr<engine::Node> unitWithSkills(const VariantMap& saved) {
        RefPtr<engine::Node> node(engine::Node::create());
        node->addComponent(NodeLinkComponent::create());
        SkillsComponent* skills = SkillsComponent::create();
        node->addComponent(skills);
        // Done after the component is on the node, since skills set up before that give no
        // effects.
        skills->setupWithDictionary(saved.at("Skills").asValueMap());
        return node;
    }
    // Public because the arrange functions call these through a SkillUpgradeTest&, which a class
    // derived from the fixture may not do with protected members.
    SkillsComponent* heroSkills() { return findComponent<SkillsComponent>(hero_.get()); }
    SkillsComponent* wallSkills() { return findComponent<SkillsComponent>(wall_.get()); }
    SkillUpgrade upgrade() {
        // Takes raw node pointers, so it must be made after the last buildNodes and not kept past
        // the next one.
        SkillUpgrade move(profile(), HERO, hero_.get(), wall_.get());
        move.setCannotPay([this] { ++cannotPay_; });
        return move;
    }

    Saved savedAfterRelaunch() {
        Profile& p = relaunch();
        return {p.getCurrencyAmount("Coins"), levelIn(p.getHero(HERO), "Witcher/Up"),
                levelIn(p.getWall(HERO), "Wall/Stone")};
    }

    RefPtr<engine::Node> hero_;
    RefPtr<engine::Node> wall_;
    int cannotPay_ = 0;
};

TEST_F(SkillUpgradeTest, BuysOnlyALevelWhoseRequirementsAndPriceHold) {
    struct Case {
        const char* name;
        float coins;
        std::function<void(SkillUpgradeTest&)> arrange;
        const char* skill;
        Status status;
        float coinsAfter;
        int levelAfter;  // of `skill`
    };
    // Returns a function that puts a skill on the hero or the wall of the running test. It copies
    // its captures because the parameters of give are gone when the row is run.
    auto give = [](auto side, const char* skill, int level) {
        return [=](SkillUpgradeTest& t) { (t.*side)()->addSkill(Skill::create(skill, level)); };
    };
    // Requirements may be met by either unit or by the two together. Up costs 100, so 1000 leaves
    // 900 and 99 is one short; Stone costs 300 and leaves 700. Base at 0 does not meet a required
    // 1. Rows that cannot buy keep both their coins and their level.
    const Case cases[] = {
        {"met by the hero", 1000, give(&SkillUpgradeTest::heroSkills, "Witcher/Base", 1), "Up",
         Status::AVAILABLE, 900, 1},
        {"met by the wall only", 1000, give(&SkillUpgradeTest::wallSkills, "Witcher/Base", 1), "Witcher/Up",
         Status::AVAILABLE, 900, 1},
        {"met by neither", 1000, give(&SkillUpgradeTest::heroSkills, "Witcher/Base", 0), "Up",
         Status::REQUIREMENTS, 1000, 0},
        {"one by each", 1000,
         [](SkillUpgradeTest& t) {
             t.heroSkills()->addSkill(Skill::create("Witcher/Both", 0));
             t.heroSkills()->addSkill(Skill::create("Witcher/Base", 1));
             t.wallSkills()->addSkill(Skill::create("Wall/Stone", 1));
         },
         "Both", Status::AVAILABLE, 900, 1},
        {"not affordable", 99, give(&SkillUpgradeTest::heroSkills, "Witcher/Base", 1), "Up",
         Status::NOT_ENOUGH_MONEY, 99, 0},
        {"no cost", 1000, give(&SkillUpgradeTest::heroSkills, "Witcher/Free", 0), "Free",
         Status::NOT_FOR_SALE, 1000, 0},
        {"highest level", 1000, give(&SkillUpgradeTest::heroSkills, "Witcher/Up", 2), "Up",
         Status::HIGHEST_LEVEL, 1000, 2},
        {"not held", 1000, [](SkillUpgradeTest&) {}, "Nothing", Status::NOT_HELD, 1000, -1},
        {"a wall skill", 1000, [](SkillUpgradeTest&) {}, "Stone", Status::AVAILABLE, 700, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver(c.coins);
        cannotPay_ = 0;
        c.arrange(*this);
        SkillUpgrade move = upgrade();
        EXPECT_EQ(move.getStatus(c.skill), c.status);
        EXPECT_EQ(move.upgrade(c.skill), c.status == Status::AVAILABLE);
        // The count spans getStatus and upgrade, so asking for the status must not fire the
        // callback.
        EXPECT_EQ(cannotPay_, c.status == Status::NOT_ENOUGH_MONEY ? 1 : 0);
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), c.coinsAfter);
        SkillsComponent* holder = move.findHolder(c.skill);
        EXPECT_EQ(holder ? holder->getLevelOfSkill(c.skill) : -1, c.levelAfter);
        // The saved files say the same as the nodes.
        if (c.status == Status::AVAILABLE) {
            buildNodes();
            SkillsComponent* saved = heroSkills()->getSkill(c.skill) ? heroSkills() : wallSkills();
            EXPECT_EQ(saved->getLevelOfSkill(c.skill), c.levelAfter);
        }
    }
}

TEST_F(SkillUpgradeTest, TheTopLevelIsBoughtInGemsOnceAndNeverAgain) {
    startOver();
    heroSkills()->addSkill(Skill::create("Witcher/Up", 1));
    EXPECT_TRUE(upgrade().upgrade("Up"));
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 0);
    // The gem is given back so that the refusal comes from the top level and not from a lack of
    // gems.
    profile().increaseCurrencyAmount("Gems", 1);
    EXPECT_FALSE(upgrade().upgrade("Up"));
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 1);
    EXPECT_EQ(SkillUpgrade::getTarget(heroSkills()->getSkill("Up")), nullptr);
}

// A crash anywhere in the grouped save: after relaunch either the old money with the old level or
// the new money with the new level, and a second launch changes nothing more.
TEST_F(SkillUpgradeTest, UpgradingSurvivesACrashAnywhere) {
    struct Crash {
        std::string name;
        std::function<void()> arm;
        bool completes;  // false: the crash hits the pending-saves file
    };
    // If the write of the pending-saves file itself fails, the group never took effect and the old
    // state must stand.
    std::vector<Crash> crashes{
        {"no crash", [] {}, true},
        {"pending saves half written",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite); },
         false},
        {"pending saves not renamed",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::BeforeRename); }, false},
    };
    // Once the pending-saves file is written, the next launch can finish the group from it, so
    // even a crash after 0 writes must end with the new money and level.
    for (int writes = 0; writes < 4; ++writes)
        crashes.push_back({"after " + std::to_string(writes) + " writes",
                           [writes] { ProfileStorage::setCrashAfterGroupWritesForTests(writes); }, true});
    const Saved before{1000, 0, 0};
    const Saved after{900, 1, 0};
    for (const Crash& crash : crashes) {
        SCOPED_TRACE(crash.name);
        startOver();
        heroSkills()->addSkill(Skill::create("Witcher/Base", 1));
        ASSERT_EQ(savedAfterRelaunch(), before);
        buildNodes();
        // Base was on the replaced node and not in the profile, so it is added again; without it
        // the requirement for Up would fail.
        heroSkills()->addSkill(Skill::create("Witcher/Base", 1));
        {
            engine::ScopedLogCapture log;
            // Armed after the starting state is on disk, so the crash falls in the purchase and
            // not in the setup.
            crash.arm();
            // True even when the pending saves could not be written: the result tells of the move
            // in memory, not of the save.
            EXPECT_TRUE(upgrade().upgrade("Up"));
            EXPECT_EQ(log.contains("could not write the pending saves"), !crash.completes);
        }
        // Both crash points are off before relaunching, or the recovery could be cut short too.
        engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        EXPECT_EQ(savedAfterRelaunch(), crash.completes ? after : before);
        EXPECT_FALSE(std::filesystem::exists(profilePath(ProfileStorage::PENDING_SAVES_FILE)));
        EXPECT_EQ(savedAfterRelaunch(), crash.completes ? after : before);
    }
}

}  // namespace
}  // namespace ww::testing
