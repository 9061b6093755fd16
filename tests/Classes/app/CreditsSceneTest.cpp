/*
 * Builds the credits page from its layout and checks the headings inside the scroll view. One test
 * looks at their position and at the order of their letters, the other at their text in two
 * languages. The language is shared state that a page picks up when it is built, so it has to be
 * set before each page is created.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/screens/CampaignTestSupport.h"
#include "app/CreditsScene.h"
#include "app/NodeExtension.h"
#include "media/Label.h"
#include "media/ScrollView.h"
#include "scene/Director.h"

using namespace ww;

namespace {

class CreditsSceneTest : public campaigntest::CampaignFixture {
protected:
    void TearDown() override {
        // The language outlives the fixture, so it goes back to English for the tests that follow.
        Localization::getInstance()->setLanguage("en");
        CampaignFixture::TearDown();
    }
    // The text of the credits heading with `tag`, in `language`.
    std::string heading(const std::string& language, int tag) {
        Localization::getInstance()->setLanguage(language);
        engine::Scene* page = CreditsScene::createSceneFromLayout();
        EXPECT_TRUE(page);
        if (!page) return "";
        auto* credits = NodeExtension::findChildOfType<CreditsScene>(page);
        // The headings are children of the scroll view's content (a label's glyphs carry tags too).
        for (engine::Node* child : credits->getScrollView()->getContainer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && child->getTag() == tag)
                return label->getString();
        // No label with this tag gives an empty text, which fails the comparison in the caller.
        return "";
    }
};

TEST_F(CreditsSceneTest, EveryHeadingIsCentred) {
    engine::Scene* page = CreditsScene::createSceneFromLayout();
    ASSERT_TRUE(page);
    auto* credits = NodeExtension::findChildOfType<CreditsScene>(page);
    engine::ScrollView* scroll = credits->getScrollView();
    for (int tag : CreditsScene::CENTRED_TAGS) {
        engine::Node* heading = scroll->getContainer()->getChildByTag(tag);
        ASSERT_TRUE(dynamic_cast<engine::Label*>(heading)) << tag;
        // The anchor and the position work together: with the anchor at 0.5, the x position marks
        // the middle of the text, and half the container width then centres it.
        EXPECT_FLOAT_EQ(heading->getAnchorPoint().x, 0.5f) << tag;
        EXPECT_FLOAT_EQ(heading->getPositionX(), scroll->getContainerSize().width / 2) << tag;
        // Its letters stay in reading order (none was taken for a heading by its tag).
        float previous = -1;
        // Starting from -1 lets a first letter at 0 pass. Positions must grow strictly, which
        // holds only while a heading fits on one line.
        for (engine::Node* glyph : heading->getChildren()) {
            EXPECT_GT(glyph->getPositionX(), previous) << tag;
            previous = glyph->getPositionX();
        }
    }
}

TEST_F(CreditsSceneTest, TheCreditsAreInThePlayersLanguage) {
    const std::string english = heading("en", 2);
    const std::string russian = heading("ru", 2);
    EXPECT_EQ(english, "Design and programming");
    EXPECT_EQ(russian, "Дизайн и программирование");
    EXPECT_EQ(heading("ru", 4), "Лицензии");
}

}  // namespace
