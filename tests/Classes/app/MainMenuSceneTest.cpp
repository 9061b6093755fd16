/*
 * Exercises the main menu in a running scene: its translated titles, the exit question behind the
 * back key and the credits page pushed on top, plus the settings dialog's choice of the next
 * language. The fixture builds the menu from its layout and adds it to the scene; the tests then
 * drive it through button callbacks, key events or direct calls. The language is held by the
 * shared Localization, so setup and teardown both put it back to English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/WidgetTestSupport.h"
#include "app/CreditsScene.h"
#include "app/FileUtilsExtension.h"
#include "app/GameRegistry.h"
#include "app/Localization.h"
#include "app/MainMenuScene.h"
#include "app/MenuButton.h"
#include "input/EventDispatcher.h"
#include "media/ScrollView.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "screens/ConfirmationDialog.h"
#include "screens/SettingsDialog.h"
#include "support/ScreenGeometry.h"

using namespace ww;

namespace {

TEST(NextLanguageTest, StepsThroughTheListAndWrapsToTheFirst) {
    struct Case {
        std::vector<std::string> languages;
        std::string current;
        std::string next;
    };
    // A current language that isn't in the list, such as "fr", leads to the first entry, and an
    // empty list gives an empty string.
    const Case cases[] = {{{"en", "ru", "de"}, "ru", "de"},
                          {{"en", "ru", "de"}, "de", "en"},
                          {{"en", "ru", "de"}, "fr", "en"},
                          {{"en"}, "en", "en"},
                          {{}, "en", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SettingsDialog::nextLanguage(c.languages, c.current), c.next) << c.current;
}

class MainMenuSceneTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        // The shipped languages come from the build's directory index.
        testsupport::useBuiltDirectoryIndex();
        // Classes and language are set before the menu is created, so that its layout can name the
        // classes and its titles start in English.
        GameRegistry::registerLayoutClasses();
        Localization::getInstance()->setLanguage("en");
        menu = MainMenuScene::createFromLayout();
        ASSERT_TRUE(menu);
        director().getRunningScene()->addChild(menu);
        frames(1);
    }
    void TearDown() override {
        Localization::getInstance()->setLanguage("en");
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        WidgetSceneTest::TearDown();
    }
    void pressBack() {
        input().dispatchKeyPressed(engine::KeyCode::BACK);
        input().dispatchKeyReleased(engine::KeyCode::BACK);
        frames(1);
    }
    // Counts only visible dialogs directly under the running scene, so one that is hidden but
    // still attached is left out.
    int exitDialogs() const {
        int count = 0;
        for (engine::Node* child : director().getRunningScene()->getChildren())
            if (dynamic_cast<ConfirmationDialog*>(child) && child->isVisible()) ++count;
        return count;
    }

    MainMenuScene* menu = nullptr;
};

TEST_F(MainMenuSceneTest, TitlesFollowTheLanguageWhereverItIsSwitched) {
    const char* keys[] = {"Campaign", "Survival", "Store", "Credits", "Settings"};
    for (const char* key : keys) {
        ASSERT_TRUE(menu->getButton(key)) << key;
        EXPECT_EQ(menu->getButton(key)->getTitle(), Localization::getInstance()->getString(key)) << key;
    }
    // Runs the button's callback directly, without sending a touch.
    menu->getButton(MainMenuScene::LANGUAGE_MEMBER)->getCallback()();
    EXPECT_EQ(Localization::getInstance()->getLanguage(), "ru");
    EXPECT_EQ(menu->getButton(MainMenuScene::LANGUAGE_MEMBER)->getTitle(), "ru");
    EXPECT_EQ(menu->getButton("Campaign")->getTitle(), "Кампания");
    // From the settings panel the menu hears the language change.
    ASSERT_TRUE(SettingsDialog::switchToNextLanguage());
    // The step from "ru" has to come back to "en", which holds as long as these two are the only
    // languages in the index.
    EXPECT_EQ(menu->getButton("Campaign")->getTitle(), "Campaign");
    EXPECT_EQ(menu->getButton(MainMenuScene::LANGUAGE_MEMBER)->getTitle(), "en");
}

TEST_F(MainMenuSceneTest, BackAsksOnceWhileTheQuestionIsOpen) {
    pressBack();
    EXPECT_TRUE(menu->isExitDialogShown());
    pressBack();
    EXPECT_EQ(exitDialogs(), 1);
}

TEST_F(MainMenuSceneTest, CreditsOpenAtTheTopAndBackPops) {
    const std::size_t before = director().getSceneStackSize();
    menu->showCredits();
    ASSERT_EQ(director().getSceneStackSize(), before + 1);
    CreditsScene* credits = nullptr;
    for (engine::Node* child : director().getRunningScene()->getChildren())
        if (auto* page = dynamic_cast<CreditsScene*>(child)) credits = page;
    ASSERT_TRUE(credits && credits->getScrollView());
    engine::ScrollView* scroll = credits->getScrollView();
    // At the top, the upper edges of container and view meet. A view 600 high with a container
    // 1000 high would need a y offset of 600 - 1000 = -400.
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y,
                    scroll->getViewSize().height - scroll->getContainerSize().height);
    credits->back();
    EXPECT_EQ(director().getSceneStackSize(), before);
}

}  // namespace
