/*
 * Drives a CampaignScene from its chapter list through a transition to a chapter's map and back,
 * and checks its state, its textures and its events on the way. A test calls enter() to put the
 * screen into the fixture's scene, acts on it by a tap, Back or a direct call, then runs frames
 * until the wanted state is reached, because opening a map takes several frames. The screen
 * belongs to the scene, so the screen pointer is valid just as long as it stays a child there.
 * Stored settings must be written before enter(), since the screen picks its first page from them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "media/Texture2D.h"
#include "platform/UserDefault.h"
#include "progression/TreasuresDialog.h"
#include "screens/CampaignScene.h"
#include "screens/InventoryScene.h"
#include "screens/MapScene.h"
#include "screens/MapSelection.h"
#include "screens/PageViewer.h"
#include "screens/ShopScene.h"
#include "screens/SkillsScene.h"

using namespace ww;

namespace {

class CampaignSceneTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        TreasuresDialog::resetRequestsForTests();
        // The texture cache is shared between tests. Without this, a picture left by an earlier
        // test would be found ready, and the load and its pixel format would go untested.
        engine::TextureCache::getInstance().removeTextureForKey(CampaignScene::getMapPicturePath(1));
    }
    void TearDown() override {
        TreasuresDialog::resetRequestsForTests();
        CampaignFixture::TearDown();
    }
    void enter() {
        screen = CampaignScene::createFromLayout();
        ASSERT_TRUE(screen);
        scene->addChild(screen);
        frames(1);
    }
    // Taps the centred chapter page.
    void tapCentredChapter() {
        // Works in the viewer's own coordinates, half its width and half its height, then converts
        // to world space for the touch, so it hits whichever page is current.
        PageViewer* viewer = screen->getSelection()->getPageViewer();
        tap(viewer->convertToWorldSpace(
            {viewer->getContentSize().width / 2, viewer->getContentSize().height / 2}));
    }
    // Runs one frame at a time and counts it as 1/60 second, so the default limit is about 180
    // frames. A failed ASSERT here leaves this helper but not the calling test, which goes on with
    // its next line.
    void waitForState(int state, float limit = 3) {
        for (float t = 0; t < limit && screen->getState() != state; t += 1.0f / 60) frames(1);
        ASSERT_EQ(screen->getState(), state);
    }
    static engine::Texture2D* cached(const std::string& path) {
        return engine::TextureCache::getInstance().getTextureForKey(path);
    }

    CampaignScene* screen = nullptr;
};

TEST_F(CampaignSceneTest, ATapOnChapterOneOpensItsMapAndTellsTheGame) {
    std::vector<int> opened;
    EventSubscription heard =
        listenEvent(GameEvents::ON_OPEN_MAP, [&](int chapter) { opened.push_back(chapter); });
    // The setting holds a page index counted from zero. It starts as 2 so that the 0 read after
    // the tap can come just from the tap, and the default of -1 in that read tells a missing
    // setting from page 0.
    profile().setUserSetting(MapSelection::LAST_SELECTED_CHAPTER_SETTING, engine::Variant(2));
    enter();
    screen->getSelection()->getPageViewer()->moveToPageWithoutAnimation(0);
    tapCentredChapter();
    EXPECT_EQ(screen->getState(), CampaignScene::TRANSITION);
    EXPECT_EQ(
        profile().getUserSetting(MapSelection::LAST_SELECTED_CHAPTER_SETTING, engine::Variant(-1)).asInt(),
        0);
    EXPECT_TRUE(opened.empty()) << "only after the appear animation";
    waitForState(CampaignScene::MAP);
    // The event carries the chapter number counted from one, so page 0 is reported as chapter 1.
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(screen->getSelection(), nullptr);
    ASSERT_TRUE(screen->getMap());
    EXPECT_TRUE(screen->getMap()->getMapView()->isInputEnabled());
    ASSERT_TRUE(cached(CampaignScene::getMapPicturePath(1)));
    EXPECT_EQ(cached(CampaignScene::getMapPicturePath(1))->getPixelFormat(), engine::PixelFormat::RGB565);
    // Once the map is up, the textures of the chapter list have left the cache, so the two big
    // sets of pictures are not held together.
    EXPECT_EQ(cached(CampaignScene::THUMBNAILS_TEXTURE), nullptr);
    EXPECT_EQ(cached("LayoutImages/Main Menu/menu_background.jpg"), nullptr);

    // Back: the chapters again, and the picture leaves with its map.
    pressBack();
    EXPECT_EQ(screen->getState(), CampaignScene::TRANSITION);
    // Input goes off as the transition starts, not at its end, so the leaving map takes no touches
    // while it is still on screen.
    EXPECT_FALSE(screen->getMap()->getMapView()->isInputEnabled());
    pressBack();                   // ignored mid-transition
    screen->preloadAndOpenMap(1);  // a chapter tap through the disappearing map
    waitForState(CampaignScene::CHAPTERS);
    EXPECT_EQ(screen->getMap(), nullptr);
    ASSERT_TRUE(screen->getSelection());
    EXPECT_EQ(cached(CampaignScene::getMapPicturePath(1)), nullptr);
    // Still the single entry from the first opening: the chapter request made during the
    // transition was dropped, not queued for later.
    EXPECT_EQ(opened, std::vector<int>{1});
}

// The inventory, shop and skills buttons each push their screen over the campaign.
TEST_F(CampaignSceneTest, TheScreenButtonsPushTheirScreens) {
    enter();
    struct Case {
        const char* name;
        std::function<void(CampaignScene*)> open;
        std::function<bool(engine::Node*)> isScreen;
    };
    const Case cases[] = {
        {"inventory", [](CampaignScene* scene) { scene->openInventory(); },
         [](engine::Node* node) { return dynamic_cast<InventoryScene*>(node) != nullptr; }},
        {"shop", [](CampaignScene* scene) { scene->openShop(); },
         [](engine::Node* node) { return dynamic_cast<ShopScene*>(node) != nullptr; }},
        {"skills", [](CampaignScene* scene) { scene->openCharacters(); },
         [](engine::Node* node) { return dynamic_cast<SkillsScene*>(node) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured anew for each case. The pop at the end of the loop restores this depth, so the
        // next button is again used from the campaign.
        const std::size_t below = director().getSceneStackSize();
        c.open(screen);
        seconds(0.5f);
        ASSERT_EQ(director().getSceneStackSize(), below + 1);
        bool shown = false;
        for (engine::Node* child : director().getRunningScene()->getChildren())
            shown = shown || c.isScreen(child);
        EXPECT_TRUE(shown);
        director().popScene();
        seconds(0.5f);
    }
}

// The default pixel format is shared by the whole texture cache. A map load that left it changed
// would lower the quality of whatever is loaded next.
TEST_F(CampaignSceneTest, TheMapPictureAloneLoadsAsSixteenBits) {
    enter();
    const engine::PixelFormat before = engine::TextureCache::getInstance().getDefaultAlphaPixelFormat();
    screen->preloadAndOpenMap(1);
    EXPECT_EQ(engine::TextureCache::getInstance().getDefaultAlphaPixelFormat(), before);
    // Forces a new load while the map's own is under way. A cached texture would keep its old
    // format and prove nothing about the current default.
    engine::TextureCache::getInstance().removeTextureForKey("LayoutImages/Map/page_frame.png");
    engine::Texture2D* other =
        engine::TextureCache::getInstance().addImage("LayoutImages/Map/page_frame.png");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getPixelFormat(), before);
    waitForState(CampaignScene::MAP);
}

// Chapter 9 has no picture to load. The failure must be logged and the screen must come back to
// the chapter list with paging enabled, or the player would be stuck in a transition.
TEST_F(CampaignSceneTest, AMissingChapterPictureLeavesTheChaptersUsable) {
    enter();
    {
        engine::ScopedLogCapture log;
        screen->preloadAndOpenMap(9);
        frames(3);
        EXPECT_TRUE(log.contains("chapter 9"));
    }
    EXPECT_EQ(screen->getState(), CampaignScene::CHAPTERS);
    EXPECT_EQ(screen->getMap(), nullptr);
    EXPECT_TRUE(screen->getSelection()->getPageViewer()->isUserInteractionEnabled());
    pressBack();
    EXPECT_EQ(screen->getState(), CampaignScene::TRANSITION) << "Back still leaves";
}

// The screen is removed right after it asked for the picture, so the load ends with nobody to
// receive it. The frames that follow must neither touch the removed screen nor add a map to the
// scene.
TEST_F(CampaignSceneTest, APictureLoadedAfterTheScreenWentFindsItGone) {
    enter();
    screen->preloadAndOpenMap(1);
    screen->removeFromParent();
    screen = nullptr;
    // Drops references still waiting in the pool, so they don't keep the screen alive during the
    // frames below.
    engine::AutoreleasePool::getInstance().drain();
    frames(5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(CampaignSceneTest, LockedChaptersAndOutOfRangePagesOpenNothing) {
    for (int stored : {7, -3}) {
        SCOPED_TRACE(stored);
        profile().setUserSetting(MapSelection::LAST_SELECTED_CHAPTER_SETTING, engine::Variant(stored));
        enter();
        // A stored page is clamped to the four pages: 7 becomes 3, a locked chapter whose tap
        // changes nothing, and -3 becomes 0, the open first chapter, whose tap leads to its map.
        const unsigned expected = stored < 0 ? 0u : 3u;
        EXPECT_EQ(screen->getSelection()->getPageViewer()->getCurrentScreen(), expected);
        tapCentredChapter();
        EXPECT_EQ(screen->getState(), expected == 0 ? CampaignScene::TRANSITION : CampaignScene::CHAPTERS);
        waitForState(expected == 0 ? CampaignScene::MAP : CampaignScene::CHAPTERS);
        screen->removeFromParent();
    }
}

TEST_F(CampaignSceneTest, TheDailyTreasuresAreAskedForAfterAMoment) {
    // Puts the first launch two days back, 172800 seconds, before the profile is reset and the
    // screen created, so both start from the changed time.
    engine::UserDefault::getInstance().setDoubleForKey(TreasuresDialog::FIRST_LAUNCH_TIME,
                                                       engine::Clock::get().now() - 2 * 86400.0);
    Profile::resetForTests();
    enter();
    seconds(0.5f);
    // Nothing may be asked at 0.5 seconds, but by 0.8 seconds and three frames it must be. Either
    // a pending request or a shown dialog counts, as the one may already have led to the other.
    EXPECT_FALSE(TreasuresDialog::isRequestPending() || TreasuresDialog::isDialogShown());
    seconds(0.3f);
    frames(3);
    EXPECT_TRUE(TreasuresDialog::isRequestPending() || TreasuresDialog::isDialogShown());
}

}  // namespace
