/*
 * Runs the campaign map from profile to screen: which markers appear, what state each takes, how
 * they are drawn and what a press on them opens. The profile is normally filled before openMap(),
 * because the markers take their state from it as the map is built; a later change needs
 * updateState(). Presses go through the input dispatcher, or straight to the marker or view where
 * the dispatcher is not the point. An active marker leads to the preparation dialog, a locked one
 * to the lock dialog, which spends currency or sends the player to the shop. The scale tests at
 * the end need no scene and check one calculation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/ScrollView.h"
#include "media/SpriteBatchNode.h"
#include "progression/Cost.h"
#include "render/RecordingRenderer.h"
#include "screens/BattleMarker.h"
#include "screens/Dialog.h"
#include "screens/LockDialog.h"
#include "screens/MapScene.h"
#include "screens/MapView.h"
#include "screens/PrepareDialog.h"
#include "screens/ShopScene.h"
#include "support/TestNames.h"

using namespace ww;

namespace {

// Chapter 1's shipped map on screen, taking taps; a marker's press shows the preparation dialog.
class MapViewTest : public campaigntest::CampaignFixture {
protected:
    // Can be called again after the old map is removed; map and view then point at the new one. A
    // failed ASSERT here returns from this helper only, not from the test that called it.
    void openMap() {
        map = MapScene::create(1);
        ASSERT_TRUE(map);
        view = map->getMapView();
        ASSERT_TRUE(view);
        view->setInputEnabled(true);
        scene->addChild(map);
        frames(1);
    }
    BattleMarker* marker(const std::string& level) const { return view->getMarker(level); }
    // Hidden dialogs are passed over, since one may still be a child of the scene when it is no
    // longer shown.
    LockDialog* shownLockDialog() const {
        for (engine::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<LockDialog*>(child); dialog && dialog->isShown()) return dialog;
        return nullptr;
    }
    // Puts the marker's centre in the middle of the view, so a tap reaches it.
    engine::Vec2 showOnScreen(BattleMarker* m) {
        // A marker at p appears at offset + p * scale, so the offset is the view's centre less the
        // scaled position. With a 1024 x 768 view, scale 1 and a marker at (300, 200) it is (212,
        // 184), which puts the marker at (512, 384).
        const engine::Size size = map->getScrollView()->getViewSize();
        const float scale = map->getScrollView()->getZoomScale();
        map->getScrollView()->setContentOffset(engine::Vec2(size.width / 2, size.height / 2) -
                                               m->getPosition() * scale);
        // Taken after the scroll, as the point from before it would no longer lie on the marker.
        return centreOf(m);
    }

    // The levels of the preparation dialogs shown over the map (a marker's press opens one).
    std::vector<std::string> prepared() const {
        // A dialog without a level adds an empty string instead of being skipped, so
        // prepared().empty() holds only when no preparation dialog is shown.
        std::vector<std::string> levels;
        for (engine::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<PrepareDialog*>(child); dialog && dialog->isShown())
                levels.push_back(dialog->getLevel() ? dialog->getLevel()->getName() : "");
        return levels;
    }

    MapScene* map = nullptr;
    MapView* view = nullptr;
};

TEST_F(MapViewTest, MarkersAreTheChapterLevelsThatExist) {
    openMap();
    // The map names eight levels; those without a file yet stay hidden.
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "1-" + std::to_string(i);
        const bool exists = engine::FileUtils::getInstance().isFileExist("Levels/" + name + ".plist");
        BattleMarker* found = nullptr;
        // Markers without a level have no name to compare, so they can't be the one found.
        for (BattleMarker* m : view->getMarkers())
            if (m->getLevel() ? m->getLevel()->getName() == name : false) found = m;
        EXPECT_EQ(found != nullptr, exists) << name;
    }
    // The count takes in the markers without a level: they are kept in the list and only hidden.
    EXPECT_EQ(view->getMarkers().size(), 8u);
    for (BattleMarker* m : view->getMarkers())
        if (!m->getLevel()) EXPECT_FALSE(m->isVisible());
}

// One row: what the profile holds before the map opens, and what the named level's marker must
// then report.
struct StateCase {
    const char* name;
    std::vector<std::string> completed;  // level keys, "Lock" suffix for removed locks
    const char* level;
    int state;
    const char* timeline;
};

// WithParamInterface adds only the parameter, because MapViewTest already brings the gtest base
// class.
class BattleMarkerStateTest : public MapViewTest, public testing::WithParamInterface<StateCase> {};

TEST_P(BattleMarkerStateTest, FollowsTheProfileInOrder) {
    const StateCase& c = GetParam();
    // Has to come before openMap(), which is when the markers read the profile. A removed lock is
    // stored through the same call, under the level's name with "Lock" added.
    for (const std::string& key : c.completed) profile().setLevelCompleted(key);
    openMap();
    BattleMarker* m = marker(c.level);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getState(), c.state);
    EXPECT_EQ(m->getViewTimelineName(), c.timeline);
    EXPECT_EQ(m->isVisible(), c.state != BattleMarker::UNAVAILABLE);
    for (engine::Sprite* dot : m->getPathDots())
        EXPECT_EQ(dot->isVisible(), c.state != BattleMarker::UNAVAILABLE);
}

// The rows fix the order in which the rules win. With only "1-2" completed its requirement "1-1"
// is not met, yet it counts as completed; "1-3" has its requirements met but stays locked until
// "1-3Lock" is there too.
const StateCase STATE_CASES[] = {
    {"a new player's first level is active", {}, "1-1", BattleMarker::ACTIVE, "Active"},
    {"the second waits for the first", {}, "1-2", BattleMarker::UNAVAILABLE, "Unavailable"},
    {"the first won opens the second", {"1-1"}, "1-2", BattleMarker::ACTIVE, "Active"},
    {"a won level is completed", {"1-1"}, "1-1", BattleMarker::COMPLETED, "Completed"},
    {"completed beats failed requirements", {"1-2"}, "1-2", BattleMarker::COMPLETED, "Completed"},
    {"an open level with a lock is locked", {"1-1", "1-2"}, "1-3", BattleMarker::LOCKED, "Locked"},
    {"a removed lock makes it active", {"1-1", "1-2", "1-3Lock"}, "1-3", BattleMarker::ACTIVE, "Active"},
};

// The row names are sentences, and gtest takes only letters, digits and underscores in a test
// name, so they go through testNameOf().
INSTANTIATE_TEST_SUITE_P(Cases, BattleMarkerStateTest, testing::ValuesIn(STATE_CASES),
                         [](const auto& info) { return testsupport::testNameOf(info.param.name); });

TEST_F(MapViewTest, AMarkerTurningAvailableShowsItsPathAndSoundsOnce) {
    openMap();
    BattleMarker* second = marker("1-2");
    ASSERT_EQ(second->getState(), BattleMarker::UNAVAILABLE);
    ASSERT_FALSE(second->getPathDots().empty());
    // The profile change alone is not enough here: the marker is told to look again by
    // updateState() below. The audio calls are cleared in between so that only sounds from that
    // change are counted.
    profile().setLevelCompleted("1-1");
    audio->clearCalls();
    second->updateState();
    EXPECT_EQ(second->getState(), BattleMarker::ACTIVE);
    EXPECT_FALSE(second->isVisible()) << "the marker waits for its path";
    seconds(0.2f);
    // The dots come in one after another: at 0.2 seconds the first is already visible while the
    // last has not reached full opacity.
    EXPECT_TRUE(second->getPathDots().front()->isVisible());
    EXPECT_LT(second->getPathDots().back()->getOpacity(), 255);
    seconds(2.5f);
    EXPECT_TRUE(second->isVisible());
    for (engine::Sprite* dot : second->getPathDots()) EXPECT_EQ(dot->getOpacity(), 255);
    // Nothing has changed since the last update, so this one must not play the path or the sound
    // again; the count below stays at 1.
    second->updateState();
    seconds(2.5f);
    EXPECT_EQ(soundsPlayed(BattleMarker::NEW_LEVEL_SOUND), 1);
}

TEST_F(MapViewTest, MarkersAndDotsDrawInOneBatch) {
    openMap();
    engine::SpriteBatchNode* batch = view->getBatch();
    ASSERT_TRUE(batch);
    std::size_t dots = 0;
    for (BattleMarker* m : view->getMarkers()) {
        EXPECT_EQ(m->getParent(), batch);
        dots += m->getPathDots().size();
        for (engine::Sprite* dot : m->getPathDots()) {
            EXPECT_EQ(dot->getParent(), batch);
            EXPECT_EQ(dot->getLocalZOrder(), MapView::DOTS_Z_ORDER);
        }
    }
    EXPECT_GT(dots, 0u);
    profile().setLevelCompleted("1-1");
    profile().setLevelCompleted("1-2");
    // The old map leaves before the new one opens. From here on the batch is asked from the view
    // again, because the pointer taken above belongs to the first map.
    map->removeFromParent();
    openMap();  // more markers and dots shown
    engine::RecordingRenderer renderer;
    view->visit(renderer, engine::AffineTransform::identity(), 255);
    int batchDraws = 0;
    // Only draws with the batch's texture count, so the background or other nodes may add draws of
    // their own. A marker or dot drawn outside the batch with that texture would raise the count
    // above 1.
    for (const auto& draw : renderer.draws)
        batchDraws += draw.texture == view->getBatch()->getTexture() ? 1 : 0;
    EXPECT_EQ(batchDraws, 1);
}

TEST_F(MapViewTest, AMapWithoutMarkersHasNoBatch) {
    const char* layout = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Root</key><dict>
<key>Class</key><string>Map</string><key>ContentSize</key><string>{2000, 768}</string>
</dict></dict></plist>)";
    // The reader looks up the layout's "Map" class by name, so MapView must be registered before
    // the string is read.
    engine::NodeClassLibrary::getShared().registerClass<MapView>(MapView::LAYOUT_CLASS_NAME);
    engine::ScopedLogCapture log;
    engine::LayoutReader reader;
    auto* empty = dynamic_cast<MapView*>(reader.readFromString(layout, "empty map"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getBatch(), nullptr);
    EXPECT_TRUE(log.contains("has no \"Background\""));
    EXPECT_TRUE(log.contains("without battle markers"));
}

TEST_F(MapViewTest, ATapOnAnActiveMarkerOpensItsPreparationAndOnlyATapDoes) {
    openMap();
    BattleMarker* first = marker("1-1");
    const engine::Vec2 at = showOnScreen(first);
    frames(1);
    // A cancelled touch: highlighted, then nothing.
    ASSERT_TRUE(input().dispatchTouchBegan(at));
    // Highlighting also switches the timeline, from "Active" to "ActiveGlow", and cancelling must
    // end it without opening anything.
    EXPECT_TRUE(first->isHighlighted());
    EXPECT_EQ(first->getViewTimelineName(), "ActiveGlow");
    input().dispatchTouchCancelled(at);
    EXPECT_FALSE(first->isHighlighted());
    // A drag that comes back to the marker.
    input().dispatchTouchBegan(at);
    // Once the finger has moved 60 points away the touch is a drag for good, even though it is
    // lifted at the very point where it began.
    input().dispatchTouchMoved(at + engine::Vec2(60, 0));
    input().dispatchTouchMoved(at);
    input().dispatchTouchEnded(at);
    EXPECT_TRUE(prepared().empty());
    // Input off (the map is not shown yet, or is going).
    view->setInputEnabled(false);
    tap(at);
    EXPECT_TRUE(prepared().empty());
    view->setInputEnabled(true);
    tap(at);
    // One entry, not several: neither the cancelled touch, the drag nor the tap with input off has
    // left a dialog behind.
    EXPECT_EQ(prepared(), std::vector<std::string>{"1-1"});
}

TEST_F(MapViewTest, OneMarkerFollowsATouchAtATime) {
    openMap();
    BattleMarker* first = marker("1-1");
    BattleMarker* other = marker("1-2");
    // The touches are made by hand and given straight to the markers, so that two fingers can
    // overlap. release() gives up the reference from new and leaves the RefPtr as the owner.
    engine::RefPtr<engine::Touch> touch(new engine::Touch(1, centreOf(first)));
    touch->release();
    ASSERT_TRUE(first->onTouchBegan(touch.get()));
    engine::RefPtr<engine::Touch> second(new engine::Touch(2, centreOf(other)));
    second->release();
    // For a new player this marker is hidden. Showing it makes sure the refusal comes from the
    // first marker's touch and not from being invisible.
    other->setVisible(true);
    EXPECT_FALSE(other->onTouchBegan(second.get()));
    first->onTouchEnded(touch.get(), true);
    // The same touch is accepted as soon as the first marker's touch has ended.
    EXPECT_TRUE(other->onTouchBegan(second.get()));
    other->onTouchEnded(second.get(), true);
}

class LockDialogTest : public MapViewTest {
protected:
    // With 1-1 and 1-2 won, 1-3 has its requirements met and only its lock left. The progress is
    // set before openMap() so that the marker starts out locked.
    void SetUp() override {
        MapViewTest::SetUp();
        profile().setLevelCompleted("1-1");
        profile().setLevelCompleted("1-2");
        openMap();
        locked = marker("1-3");
        ASSERT_EQ(locked->getState(), BattleMarker::LOCKED);
        // Currency and price are read from the level's own data, so the tests hold for whatever
        // the level costs.
        const engine::VariantMap& cost = locked->getLevel()->getDefinition().at("Cost").asValueMap();
        currency = cost.at("Currency").asString();
        price = cost.at("Amount").asFloat();
    }
    BattleMarker* locked = nullptr;
    std::string currency;
    float price = 0;
};

TEST_F(LockDialogTest, EnoughMoneyRemovesTheLockOnceAndTheMarkerTurnsActive) {
    // Twice the price, so that a second charge would go through and show: one unlock leaves
    // exactly the price, two would leave 0.
    profile().increaseCurrencyAmount(currency, price * 2);
    view->onMarkerPressed(locked);
    LockDialog* dialog = shownLockDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FLOAT_EQ(dialog->getCost()->getAmount(), price);
    EXPECT_TRUE(prepared().empty());
    dialog->unlockByKeys();
    EXPECT_EQ(locked->getState(), BattleMarker::ACTIVE) << "at once";
    EXPECT_TRUE(profile().isLockRemoved("1-3"));
    dialog->unlockByKeys();  // during the hide
    // Lets the hide finish, so that a charge made late would be seen too.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount(currency), price);
    // The lock is gone, so the same press now leads to the preparation dialog.
    view->onMarkerPressed(locked);
    EXPECT_EQ(prepared(), std::vector<std::string>{"1-3"});
}

TEST_F(LockDialogTest, TooLittleMoneySpendsNothingAndOpensTheShop) {
    profile().increaseCurrencyAmount(currency, price - 1);
    view->onMarkerPressed(locked);
    LockDialog* dialog = shownLockDialog();
    ASSERT_TRUE(dialog);
    dialog->unlockByKeys();
    // The shop is looked for under the running scene, since it is opened from the dialog and not
    // handed back by it.
    ShopScene* shop = NodeExtension::findChildOfType<ShopScene>(director().getRunningScene());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getCategory(), ShopScene::CATEGORY_MISC);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount(currency), price - 1);
    EXPECT_EQ(locked->getState(), BattleMarker::LOCKED);
    EXPECT_FALSE(profile().isLockRemoved("1-3"));
}

TEST_F(LockDialogTest, ALockedLevelWithoutACostIsReportedAndStaysShut) {
    // Built in code: locked and with a reward, but without the "Cost" that the lock dialog needs.
    engine::RefPtr<Level> level =
        Level::create("1-9", engine::VariantMap{{"Locked", true},
                                                {"Rewards", engine::VariantList{engine::VariantMap{
                                                                {"Currency", "Coins"}, {"Amount", 10}}}}});
    ASSERT_TRUE(level);
    locked->setLevel(level.get());
    // Taken before the press and compared as a difference, so dialogs already open don't matter.
    const int dialogs = Dialog::getVisibleDialogsCount();
    engine::ScopedLogCapture log;
    view->onMarkerPressed(locked);
    EXPECT_TRUE(log.contains("has no \"Cost\""));
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), dialogs);
    EXPECT_TRUE(prepared().empty());
    EXPECT_FALSE(profile().isLockRemoved("1-9"));
}

// A map size and a screen height in pixels, with the zoom expected for a 1024 x 768 design size.
struct ScaleCase {
    const char* name;
    engine::Size map;
    float screenPixels;
    float scale;
};

class MapScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(MapScaleTest, ZoomsJustEnoughToFillTheScreen) {
    const ScaleCase& c = GetParam();
    EXPECT_FLOAT_EQ(MapScene::computeMapScale(c.map, c.screenPixels, {1024, 768}), c.scale);
}

// Three rows reach 1.28 by different ways: 768 / 600 from the screen's pixels, 768 / 600 from the
// map's height, and 1024 / 800 from the map's width. In the first row the height fits exactly and
// the width is more than enough, so the zoom is 1.
const ScaleCase SCALE_CASES[] = {
    {"2400 wide at 768 pixels", {2400, 768}, 768, 1},
    {"2400 wide at 600 pixels", {2400, 768}, 600, 1.28f},
    {"a short map fills the height", {2400, 600}, 1536, 1.28f},
    {"a narrow map fills the width", {800, 768}, 768, 1.28f},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapScaleTest, testing::ValuesIn(SCALE_CASES),
                         [](const auto& info) { return testsupport::testNameOf(info.param.name); });

TEST(MapScaleBadInputTest, ZeroSizesAreReportedAndGiveOne) {
    // Each row has one zero: the width, the height or the pixels, each of which would otherwise
    // end up as a divisor or an empty map.
    const std::pair<engine::Size, float> cases[] = {{{0, 768}, 768}, {{2400, 0}, 768}, {{2400, 768}, 0}};
    for (const auto& [size, pixels] : cases) {
        // A new capture for each row, so every bad size has to be reported by its own message.
        engine::ScopedLogCapture log;
        EXPECT_FLOAT_EQ(MapScene::computeMapScale(size, pixels, {1024, 768}), 1);
        EXPECT_TRUE(log.contains("no zoom"));
    }
}

}  // namespace
