/*
 * Builds the game's skill files at each of their levels and checks what they refer to: icons,
 * texts, costs, effects, granted spells and other skills that they require. A second test sums up
 * what the skills of one hero offer together, and a third reads the unit templates to see which
 * skills a hero and its wall start with. The fixture redirects the shared search paths to the
 * resources and clears the value cache before and after each test, since Skill::create finds a
 * skill by its relative name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "combat/Spell.h"
#include "platform/FileUtils.h"
#include "progression/Cost.h"
#include "progression/Skill.h"
#include "progression/SkillRequirement.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantMap;

namespace {

namespace fs = std::filesystem;

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";
const char* const HEROES[] = {"Witcher", "Gnome", "Wizard"};
constexpr std::size_t SPELL_BUTTONS = 3;

// Reads by full path, so it doesn't rely on the search paths that the fixture sets up for
// Skill::create.
VariantMap readResource(const fs::path& relative) {
    return engine::FileUtils::getInstance().getValueMapFromFile((RESOURCES / relative).string());
}

// Every skill file the game ships, built as the game builds it.
class ShippedSkillsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths and cache are process-wide. The old paths are kept for TearDown, so tests
        // that run later find their own files again.
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({RESOURCES.string() + "/"});
        ValueCache::getInstance().clear();
    }
    void TearDown() override {
        ValueCache::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

    // "Witcher/Marksman" for Skills/Witcher/Marksman.plist.
    static std::vector<std::string> skillNames(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(RESOURCES / "Skills" / folder))
            if (entry.path().extension() == ".plist")
                names.push_back(folder + "/" + entry.path().stem().string());
        return names;
    }
    static std::set<std::string> skillIcons() {
        std::set<std::string> frames;
        const VariantMap sheet = readResource("Images/Skills.plist");
        for (const auto& [name, frame] : sheet.at("frames").asValueMap()) frames.insert(name);
        return frames;
    }

    std::vector<std::string> savedPaths_;
};

TEST_F(ShippedSkillsTest, EverySkillBuildsAtEveryLevelWithWhatItNames) {
    const std::set<std::string> icons = skillIcons();
    const VariantMap english = readResource("Localization/en/Skills.plist");
    const VariantMap russian = readResource("Localization/ru/Skills.plist");
    for (const char* folder : {"Witcher", "Gnome", "Wizard", "Wall"}) {
        const std::vector<std::string> names = skillNames(folder);
        // The minimum catches a folder that lost its files, which the loop would otherwise pass
        // over silently. Wall skills are fewer, so their minimum is 3 instead of 8.
        EXPECT_GE(names.size(), std::string(folder) == "Wall" ? 3u : 8u) << folder;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            // The capture spans the skill at all of its levels; the count is checked after the
            // level loop.
            engine::ScopedLogCapture log;
            // Level 0 is the skill before it is learnt. It must already know its icon and top
            // level, but may have no effects.
            RefPtr<Skill> first(Skill::create(name, 0));
            ASSERT_TRUE(first);
            EXPECT_TRUE(first->getMaxLevel() == 3 || first->getMaxLevel() == 5) << first->getMaxLevel();
            EXPECT_TRUE(first->getEffects().empty());
            EXPECT_TRUE(icons.count(first->getIcon())) << first->getIcon();
            // The skill name already contains a slash, so Witcher/Marksman gives the key path
            // Witcher/Marksman/name, a walk through nested dictionaries.
            for (const VariantMap* texts : {&english, &russian})
                for (const char* key : {"name", "description"})
                    EXPECT_TRUE(getValueForKeyPath(*texts, name + "/" + key).isString()) << key;
            // Counted in the raw dictionary, so that the arguments each built level produces can
            // be compared with what the file lists. A lower count there would mean that an
            // argument was lost.
            const std::size_t argsCount =
                dictionaryGetVector(first->getDictionary(), "DescriptionArgs").size();
            EXPECT_GE(argsCount, 1u);
            // Starts at 0 for each skill, so even the first level has to cost more than nothing.
            float lastCoins = 0;
            for (int level = 0; level <= first->getMaxLevel(); ++level) {
                SCOPED_TRACE(level);
                RefPtr<Skill> skill(Skill::create(name, level));
                ASSERT_TRUE(skill);
                EXPECT_EQ(skill->getLevel(), level);
                EXPECT_EQ(skill->getDescriptionArgs().size(), argsCount);
                for (const std::string& arg : skill->getDescriptionArgs()) EXPECT_FALSE(arg.empty());
                // Level 0 still needs its description arguments, but has no effects and isn't
                // bought, so the checks below start at level 1.
                if (level == 0) continue;
                EXPECT_FALSE(skill->getEffects().empty());
                ASSERT_TRUE(skill->getCost());
                // Coins rising level by level; the top level in gems.
                if (level == skill->getMaxLevel()) {
                    // For a skill with three levels, levels 1 and 2 cost coins, with 2 dearer than
                    // 1, and level 3 costs gems. The gem amount isn't compared with the coins.
                    EXPECT_EQ(skill->getCost()->getCurrencyName(), "Gems");
                } else {
                    EXPECT_EQ(skill->getCost()->getCurrencyName(), "Coins");
                    EXPECT_GT(skill->getCost()->getAmount(), lastCoins);
                    lastCoins = skill->getCost()->getAmount();
                }
                for (const auto& requirement : skill->getRequirements()) {
                    auto* needs = dynamic_cast<SkillRequirement*>(requirement.get());
                    if (!needs) continue;
                    // The required skill is built at level 0 just to prove that it exists and to
                    // read its top level. A requirement above that level could not be met by
                    // learning the skill.
                    RefPtr<Skill> required(Skill::create(needs->getSkill(), 0));
                    ASSERT_TRUE(required) << needs->getSkill();
                    EXPECT_LE(needs->getLevel(), required->getMaxLevel()) << needs->getSkill();
                }
                // Not every skill grants a spell. One that does must grant it at level 1 or higher
                // and stay below the spell's own top level.
                if (Spell* spell = skill->getGrantedSpell()) {
                    EXPECT_GE(spell->getLevel(), 1);
                    EXPECT_LT(spell->getLevel(), spell->getMaxLevel());
                }
            }
            EXPECT_EQ(log.assertionCount(), 0u);
        }
    }
}

// Per hero: three branches with the kinds of skill each hero has, one requirement on a wall skill
// and one level that cannot be had.
TEST_F(ShippedSkillsTest, EveryHeroHasTheFullSetOfKinds) {
    for (const char* hero : HEROES) {
        SCOPED_TRACE(hero);
        std::set<std::string> effects;
        // Counted anew for each hero. The last two counters grow per level, so a single skill can
        // add to them more than once.
        int spellSkills = 0, wallRequirements = 0, unavailable = 0;
        for (const std::string& name : skillNames(hero)) {
            // Level 9 is beyond the 3 or 5 levels that the first test accepts, so this relies on
            // create giving the top level instead of failing. It spares a first build to read the
            // maximum.
            RefPtr<Skill> top(Skill::create(name, 9));
            for (const auto& effect : top->getEffects()) effects.insert(effect->getName());
            if (top->isActive()) {
                ++spellSkills;
                RefPtr<Skill> one(Skill::create(name, 1));
                // An active skill has to grant its spell both at level 1 and at the top, with a
                // higher spell level at the top; otherwise learning it further would not improve
                // the spell.
                EXPECT_LT(one->getGrantedSpell()->getLevel(), top->getGrantedSpell()->getLevel()) << name;
            }
            for (int level = 1; level <= top->getMaxLevel(); ++level) {
                RefPtr<Skill> skill(Skill::create(name, level));
                if (skill->isUnavailable()) ++unavailable;
                for (const auto& requirement : skill->getRequirements())
                    if (auto* needs = dynamic_cast<SkillRequirement*>(requirement.get()))
                        wallRequirements += isStartsWith(needs->getSkill(), "Wall/") ? 1 : 0;
            }
        }
        // Two active skills is an exact count, while wall requirements and unavailable levels just
        // need to occur.
        EXPECT_EQ(spellSkills, 2);
        EXPECT_GE(wallRequirements, 1);
        EXPECT_GE(unavailable, 1);
        EXPECT_TRUE(effects.count("ModifierDamage"));
        EXPECT_TRUE(effects.count("ModifierCriticalChance"));
        EXPECT_TRUE(effects.count("ModifierWeaponAttackSpeed"));
        EXPECT_TRUE(effects.count("RewardChance"));
        // Heroes differ in their damage type, so one of the three typed effects is enough. Wall
        // effects are recognised by their prefix, whatever follows it.
        bool typedDamage = false, health = false, wall = false;
        for (const std::string& effect : effects) {
            typedDamage |= effect == "ModifierDamagePhysical" || effect == "ModifierDamageFire" ||
                           effect == "ModifierDamageMagical";
            health |= effect == "ModifierHealthMaxHealth";
            wall |= isStartsWith(effect, "WallEffect/");
        }
        EXPECT_TRUE(typedDamage);
        EXPECT_TRUE(health);
        EXPECT_TRUE(wall);
    }
}

// Templates: each hero starts with its first skill at level 1, each wall with its skills at 0, and
// a spell a starting skill grants sits on a free battle button.
TEST_F(ShippedSkillsTest, TemplatesStartWithTheirFirstSkill) {
    for (const char* hero : HEROES) {
        SCOPED_TRACE(hero);
        const VariantMap unit = readResource(fs::path("Units") / hero / "default.plist");
        const Variant held = getValueForKeyPath(unit, "Skills/Skills");
        // Checked before the value is read as a list, so a template without the nested Skills
        // entry stops here with a clear failure.
        ASSERT_TRUE(held.isList());
        ASSERT_GE(held.asValueList().size(), 8u);
        for (std::size_t i = 0; i < held.asValueList().size(); ++i) {
            const VariantMap& skill = held.asValueList()[i].asValueMap();
            // A missing Level counts as 0. The position in the list matters: the entry at index 0
            // has to be at level 1 and the others at 0, so reordering a template changes the
            // starting skill.
            EXPECT_EQ(dictionaryGetInt(skill, "Level", 0), i == 0 ? 1 : 0)
                << dictionaryGetString(skill, "Name");
            RefPtr<Skill> built(
                Skill::create(dictionaryGetString(skill, "Name"), dictionaryGetInt(skill, "Level", 0)));
            ASSERT_TRUE(built);
            if (Spell* spell = built->getGrantedSpell()) {
                // A unit that starts with a granted spell needs a Casting entry in its template.
                ASSERT_TRUE(unit.count("Casting"));
                bool named = false;
                // With two names in this list the granted spell must be one of them; with three
                // the result of the search is ignored.
                const Variant fastAccess = getValueForKeyPath(unit, "Info/FastAccess");
                for (const Variant& fast : fastAccess.asValueList())
                    named |= fast.asString() == spell->getName();
                // The battle has three buttons; a hero whose own spells take them all casts its
                // granted one only once a screen puts it in their place.
                if (fastAccess.asValueList().size() < SPELL_BUTTONS) EXPECT_TRUE(named) << spell->getName();
            }
        }
        const Variant wallHeld =
            getValueForKeyPath(readResource(fs::path("Units") / hero / "wall.plist"), "Skills/Skills");
        ASSERT_TRUE(wallHeld.isList());
        // A wall has exactly three skills, whereas a hero's list above has a minimum of eight.
        EXPECT_EQ(wallHeld.asValueList().size(), 3u);
        for (const Variant& skill : wallHeld.asValueList()) {
            EXPECT_EQ(dictionaryGetInt(skill.asValueMap(), "Level", 0), 0);
            // The temporary RefPtr holds the built skill for the check and lets go of it at the
            // end of the statement.
            EXPECT_TRUE(RefPtr<Skill>(Skill::create(dictionaryGetString(skill.asValueMap(), "Name"), 0)));
        }
    }
    // The loop above passes silently over skills that grant no spell, so this one is named
    // directly: at level 1 it must already be active.
    RefPtr<Skill> wizardFirst(Skill::create("Wizard/Starfall", 1));
    EXPECT_TRUE(wizardFirst->isActive());
}

}  // namespace
