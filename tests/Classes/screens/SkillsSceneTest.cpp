#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/screens/ScreenTestSupport.h"
#include "app/DescriptionPad.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "combat/Spell.h"
#include "entity/InfoComponent.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Skill.h"
#include "progression/SkillRequirement.h"
#include "progression/SkillsComponent.h"
#include "screens/SkillButton.h"
#include "screens/SkillsScene.h"
#include "support/ScreenGeometry.h"

using namespace ww;

namespace {

class SkillsSceneTest : public screenstest::ScreenSceneTest {
protected:
    void SetUp() override {
        ScreenSceneTest::SetUp();
        startOver();
    }
    SkillsScene* open() { return push<SkillsScene>(SkillsScene::createSceneFromLayout()); }
    static int savedLevel(const std::string& hero, const std::string& skill) {
        const engine::VariantMap saved = profile().getHero(hero);
        auto skills = saved.find("Skills");
        if (skills == saved.end()) return -1;
        for (const engine::Variant& entry : skills->second.asValueMap().at("Skills").asValueList())
            if (entry.asValueMap().at("Name").asString() == skill)
                return entry.asValueMap().at("Level").asInt();
        return -1;
    }
};

// A button per skill, the wall's tagged; one line per skill that the next level of a skill needs.
TEST_F(SkillsSceneTest, TheTreeHasAButtonPerSkillAndALinePerRequirement) {
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getHero(), "Witcher");
    ASSERT_EQ(screen->getSkillButtons().size(), 12u);
    int walls = 0, requirements = 0;
    for (SkillButton* button : screen->getSkillButtons()) {
        ASSERT_NE(button->getSkill(), nullptr);
        const bool wall = button->getSkill()->getName().rfind("Wall/", 0) == 0;
        EXPECT_EQ(button->isWallSkill(), wall) << button->getSkill()->getName();
        walls += wall;
        Skill* skill = button->getSkill();
        if (skill->isMaxLevel()) continue;
        engine::RefPtr<Skill> next(skill->copyWithLevel(skill->getLevel() + 1));
        for (const auto& requirement : next->getRequirements())
            requirements += dynamic_cast<const SkillRequirement*>(requirement.get()) != nullptr;
    }
    EXPECT_EQ(walls, 3);
    ASSERT_NE(screen->getLinesNode(), nullptr);
    EXPECT_EQ(static_cast<int>(screen->getLinesNode()->getChildrenCount()), requirements);
    EXPECT_GT(requirements, 0);
    // The lines lie beneath the buttons' pictures.
    EXPECT_LT(screen->getLinesNode()->getLocalZOrder(), 0);
}

// White when the next level can be had now, gray otherwise; the currency decides while on screen.
TEST_F(SkillsSceneTest, AvailabilityFollowsTheMoney) {
    profile().increaseCurrencyAmount("Coins", 100);
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    SkillButton* marksman = screen->getSkillButton("Witcher/Marksman");
    SkillButton* hawkeye = screen->getSkillButton("Witcher/Hawkeye");
    ASSERT_TRUE(marksman && hawkeye);
    EXPECT_FALSE(marksman->isAvailable());
    screen->selectSkill(marksman);
    EXPECT_FALSE(screen->getDescriptionPad()->getActionButton()->isEnabled());
    profile().increaseCurrencyAmount("Coins", 100);
    EXPECT_TRUE(marksman->isAvailable());
    EXPECT_TRUE(screen->getDescriptionPad()->getActionButton()->isEnabled());
    // Its requirement (piercing at level 1) is not met, whatever the money.
    EXPECT_FALSE(hawkeye->isAvailable());
}

// Each requirement may be met by the hero or by the wall: the hero's stonework needs the hero's
// quickdraw and the wall's bulwark.
TEST_F(SkillsSceneTest, ARequirementMetByTheWallAllowsAHeroSkill) {
    profile().increaseCurrencyAmount("Coins", 1000);
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    SkillButton* stonework = screen->getSkillButton("Witcher/Stonework");
    ASSERT_NE(stonework, nullptr);
    engine::RefPtr<Skill> next(stonework->getSkill()->copyWithLevel(1));
    auto* heroSkills = findComponent<SkillsComponent>(screen->getHeroNode());
    auto* wallSkills = findComponent<SkillsComponent>(screen->getWallNode());
    ASSERT_TRUE(heroSkills && wallSkills);
    heroSkills->addSkill(Skill::create("Witcher/Quickdraw", 1));
    EXPECT_FALSE(screen->canUpgradeToSkill(next.get()));
    wallSkills->addSkill(Skill::create("Wall/Bulwark", 1));
    EXPECT_TRUE(screen->canUpgradeToSkill(next.get()));
    screen->updateSkillsAvailability();
    EXPECT_TRUE(stonework->isAvailable());
}

// Buying level 1: the badge shows it, the price is paid once, and a relaunch finds the level.
TEST_F(SkillsSceneTest, UpgradeShowsTheLevelAndIsSaved) {
    profile().increaseCurrencyAmount("Coins", 200);
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    SkillButton* marksman = screen->getSkillButton("Witcher/Marksman");
    ASSERT_NE(marksman, nullptr);
    EXPECT_FALSE(marksman->getBadge()->isVisible());
    screen->selectSkill(marksman);
    // The arguments that change show the current value, the arrow and the next one.
    const std::vector<std::string>& now = marksman->getSkill()->getDescriptionArgs();
    engine::RefPtr<Skill> next(marksman->getSkill()->copyWithLevel(1));
    ASSERT_FALSE(now.empty());
    ASSERT_NE(now[0], next->getDescriptionArgs()[0]);
    screen->getDescriptionPad()->layoutTexts();
    EXPECT_NE(screen->getDescriptionPad()->getBodyLabel()->getString().find(now[0] + SkillsScene::ARROW +
                                                                            next->getDescriptionArgs()[0]),
              std::string::npos)
        << screen->getDescriptionPad()->getBodyLabel()->getString();
    screen->getDescriptionPad()->getActionButton()->getCallback()();
    EXPECT_TRUE(marksman->getBadge()->isVisible());
    EXPECT_EQ(marksman->getLevelLabel()->getString(), "1");
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 50);
    EXPECT_FALSE(screen->upgrade());  // 300 coins for the next level
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 50);
    relaunch();
    EXPECT_EQ(savedLevel("Witcher", "Witcher/Marksman"), 1);
}

// At the highest level a currency change offers nothing: the action stays off and nothing is paid.
TEST_F(SkillsSceneTest, TheHighestLevelIsNeverOffered) {
    profile().updateHero("Witcher", "Skills",
                         engine::VariantMap{{"Skills", engine::VariantList{engine::VariantMap{
                                                           {"Name", "Witcher/Marksman"}, {"Level", 5}}}}});
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    SkillButton* marksman = screen->getSkillButton("Witcher/Marksman");
    ASSERT_NE(marksman, nullptr);
    ASSERT_TRUE(marksman->getSkill()->isMaxLevel());
    EXPECT_EQ(marksman->getLevelLabel()->getString(), Localization::getInstance()->getString("max"));
    EXPECT_TRUE(marksman->isAvailable());
    screen->selectSkill(marksman);
    profile().increaseCurrencyAmount("Coins", 10000);
    EXPECT_FALSE(screen->getDescriptionPad()->getActionButton()->isEnabled());
    EXPECT_FALSE(screen->upgrade());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 10000);
}

// Level 1 of a spell-granting skill opens the quick-access pane; choosing place 2 for a spell in
// place 0 swaps the two places; the list is the hero's own.
TEST_F(SkillsSceneTest, QuickAccessPlacesAreSwappedAndSavedPerHero) {
    profile().increaseCurrencyAmount("Coins", 150);
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    SkillButton* mending = screen->getSkillButton("Witcher/Mending");
    ASSERT_NE(mending, nullptr);
    screen->selectSkill(mending);
    ASSERT_TRUE(screen->upgrade());
    seconds(0.5f);
    EXPECT_TRUE(screen->getFastAccessPane()->isVisible());
    ASSERT_TRUE(mending->getSkill()->isActive());
    const std::string spell = mending->getSkill()->getGrantedSpell()->getName();
    std::vector<std::string> before = screen->getFastAccess();
    screen->makeCurrentSkillActive(0);
    screen->makeCurrentSkillActive(2);
    std::vector<std::string> after = screen->getFastAccess();
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[2], spell);
    EXPECT_EQ(after[0], before[2] == spell ? before[0] : before[2]);
    EXPECT_TRUE(screen->getPlaceIcon(2)->isVisible());
    relaunch();
    const engine::VariantMap witcher = profile().getHero("Witcher");
    const engine::VariantList saved = witcher.at("Info").asValueMap().at("FastAccess").asValueList();
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved[2].asString(), spell);
    const engine::VariantMap gnome = profile().getHero("Gnome");
    auto info = gnome.find("Info");
    if (info != gnome.end() && info->second.asValueMap().count("FastAccess")) {
        for (const engine::Variant& entry : info->second.asValueMap().at("FastAccess").asValueList())
            EXPECT_NE(entry.asString(), spell);
    }
}

// The level badge of every tree's buttons stays clear of the icons' lower band, where a glyph's
// foot sits.
TEST_F(SkillsSceneTest, TheLevelBadgeLeavesTheNameOnTheIconClear) {
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    constexpr float NAME_BAND_SHARE = 0.3f;  // of the icon's height, from its foot
    for (const char* hero : {"Witcher", "Gnome", "Wizard"}) {
        screen->didSelectHero(hero);
        ASSERT_FALSE(screen->getSkillButtons().empty()) << hero;
        for (SkillButton* button : screen->getSkillButtons()) {
            ASSERT_TRUE(button->getIcon() && button->getBadge());
            const engine::Rect icon = testsupport::worldRect(button->getIcon());
            const engine::Rect band(icon.getMinX(), icon.getMinY(), icon.size.width,
                                    icon.size.height * NAME_BAND_SHARE);
            EXPECT_FALSE(band.intersectsRect(testsupport::worldRect(button->getBadge())))
                << hero << ": " << button->getSkill()->getName();
        }
    }
}

// The icons carry no words: the pad's title names the selected skill, in the player's language,
// for every button of every hero's tree.
TEST_F(SkillsSceneTest, ThePadNamesEverySkillInTheCurrentLanguage) {
    std::map<std::string, std::string> english;
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        Localization::getInstance()->setLanguage(language);
        SkillsScene* screen = open();
        ASSERT_NE(screen, nullptr);
        for (const char* hero : {"Witcher", "Gnome", "Wizard"}) {
            screen->didSelectHero(hero);
            ASSERT_FALSE(screen->getSkillButtons().empty()) << hero;
            for (SkillButton* button : screen->getSkillButtons()) {
                const std::string& name = button->getSkill()->getName();
                screen->selectSkill(button);
                const std::string title = screen->getDescriptionPad()->getTitleLabel()->getString();
                EXPECT_FALSE(title.empty()) << name;
                EXPECT_EQ(title.find(name), std::string::npos) << name << " shows its key: " << title;
                if (std::string(language) == "en")
                    english[name] = title;
                else
                    EXPECT_NE(title, english[name]) << name << " is not translated";
            }
        }
        screen->removeFromParent();
    }
    Localization::getInstance()->setLanguage("en");
}

// Once its bounce has settled, the selection frame rings the button it marks: no smaller than the
// button and only a little larger, on every button of every tree.
TEST_F(SkillsSceneTest, TheSelectionFrameFitsTheButtonItMarks) {
    SkillsScene* screen = open();
    ASSERT_NE(screen, nullptr);
    constexpr float MARGIN = 12;  // the frame's reach beyond the button on each side, at most
    for (const char* hero : {"Witcher", "Gnome", "Wizard"}) {
        screen->didSelectHero(hero);
        for (SkillButton* button : screen->getSkillButtons()) {
            const std::string& name = button->getSkill()->getName();
            screen->selectSkill(button);
            frames(static_cast<int>(SkillButton::SELECTION_SECONDS * 60) + 5);
            engine::Node* frame = button->getSelectionFrame();
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_TRUE(frame->isVisible()) << name;
            const engine::Size size = button->getContentSize();
            const engine::Rect box = frame->getBoundingBox();  // in the button's space
            for (const float reach : {size.width - box.size.width, size.height - box.size.height})
                EXPECT_TRUE(reach <= 0 && reach >= -2 * MARGIN)
                    << name << ": " << box.size.width << " x " << box.size.height << " around " << size.width;
        }
    }
}

// The pad's action keeps its title legible and on the button's face in both languages ("Upgrade",
// "Улучшить").
TEST_F(SkillsSceneTest, TheUpgradeTitleFitsItsButtonInEveryLanguage) {
    constexpr float LEGIBLE_HEIGHT = 24;    // points
    constexpr float ROUNDED_ENDS = 2 * 12;  // of the face, kept clear of the title
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        Localization::getInstance()->setLanguage(language);
        SkillsScene* screen = open();
        ASSERT_NE(screen, nullptr);
        screen->selectSkill(screen->getSkillButton("Witcher/Marksman"));
        MenuButton* action = screen->getDescriptionPad()->getActionButton();
        ASSERT_TRUE(action && action->getTitleLabel());
        auto* title = engine::Label::asLabel(action->getTitleLabel());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), Localization::getInstance()->getString("Upgrade"));
        const engine::Size shown = testsupport::worldRect(title).size,
                           face = testsupport::worldRect(action).size;
        EXPECT_GE(shown.height, LEGIBLE_HEIGHT) << title->getString();
        EXPECT_LE(shown.width, face.width - ROUNDED_ENDS) << title->getString();
        screen->removeFromParent();
    }
    Localization::getInstance()->setLanguage("en");
}

}  // namespace
