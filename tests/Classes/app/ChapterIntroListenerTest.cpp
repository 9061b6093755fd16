/*
 * Checks that opening the first chapter's map shows its intro once and remembers this in the
 * player's settings. An open-map event reaches the listener through the listeners holder, the
 * listener pushes a scene holding an IntroScene, and the stack size tells whether that happened.
 * The second test calls the listener directly, with resources that lack the intro file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/screens/CampaignTestSupport.h"
#include "app/ChapterIntroListener.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/GameListenersHolder.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "screens/IntroScene.h"

using namespace ww;

namespace {

class ChapterIntroListenerTest : public campaigntest::CampaignFixture {
protected:
    // Looks at direct children of the running scene only, and gives null when none is an
    // IntroScene.
    IntroScene* runningIntro() const {
        engine::Scene* running = director().getRunningScene();
        for (engine::Node* child : running->getChildren())
            if (auto* intro = dynamic_cast<IntroScene*>(child)) return intro;
        return nullptr;
    }
    // A key that was never written counts as not shown.
    static bool shown(int chapter) {
        return profile()
            .getUserSetting(ChapterIntroListener::getShownKey(chapter), engine::Variant(false))
            .asBool();
    }
};

TEST_F(ChapterIntroListenerTest, ChapterOnePlaysItsIntroOnceAndOtherChaptersNone) {
    GameListenersHolder holder;
    holder.setupDefaultListeners();
    ASSERT_FALSE(holder.getListeners().empty());
    EXPECT_TRUE(dynamic_cast<ChapterIntroListener*>(holder.getListeners().front().get()))
        << "registered first";
    postEvent(GameEvents::ON_OPEN_MAP, 2);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_FALSE(shown(2));
    postEvent(GameEvents::ON_OPEN_MAP, 1);
    ASSERT_EQ(director().getSceneStackSize(), 2u);
    // Gives the director time to make the pushed scene the running one, which is where
    // runningIntro() searches.
    frames(30);
    IntroScene* intro = runningIntro();
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->getMessages().size(), 6u);
    EXPECT_EQ(intro->getMessages().front(), "Intro_1");
    EXPECT_TRUE(shown(1));
    // The intro has to leave the stack first: back at one scene, a second push after the relaunch
    // would show as two.
    director().popScene();
    frames(1);
    relaunch();
    postEvent(GameEvents::ON_OPEN_MAP, 1);
    EXPECT_EQ(director().getSceneStackSize(), 1u) << "once, across launches";
}

TEST_F(ChapterIntroListenerTest, AMissingIntroFileIsReportedAndNotRemembered) {
    // The same resources without the intro file.
    const std::filesystem::path copy =
        std::filesystem::path(engine::FileUtils::getInstance().getWritablePath()) / "res";
    std::filesystem::create_directories(copy / "Quests");
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({copy.string() + "/"});
    ChapterIntroListener* listener = ChapterIntroListener::create();
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(listener->showIntroIfNeeded(1));
        EXPECT_TRUE(log.contains("no intro file"));
    }
    // The saved paths return before the last check, which needs the real intro file. It asks the
    // same listener again, so a failed attempt must not stop a later one.
    files.setSearchPaths(saved);
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_TRUE(listener->showIntroIfNeeded(1)) << "the file back, the intro plays";
}

}  // namespace
