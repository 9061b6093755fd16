/*
 * Exercises the loading screen, its queue of files and the layouts it is built from. Most tests
 * queue files in a temporary folder, make the screen the running scene and turn frames until its
 * callback has run, then compare the recorded order, the failures and the counts. The queue is
 * filled before run(), because entering the scene is what starts the loading. The rest work
 * without a running scene: layout choice by aspect ratio, queueing from a folder, file kinds by
 * extension, and the binding of the shipped layouts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/media/MediaTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/PreloadingScene.h"
#include "base/Log.h"
#include "media/ProgressTimer.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "support/TestNames.h"

using namespace ww;

namespace {

struct LayoutNameCase {
    bool launch;
    float aspect;
    const char* expected;
};

class LaunchLayoutName : public testing::TestWithParam<LayoutNameCase> {};

TEST_P(LaunchLayoutName, FollowsAspectRatio) {
    EXPECT_EQ(PreloadingScene::getLayoutName(GetParam().launch, GetParam().aspect), GetParam().expected);
}

// For the launch screen the phone layout takes over somewhere above 1.55 and no later than 16:9
// (about 1.78). The later screen keeps its one plain name even at 16:9, so both inputs matter to
// the result.
INSTANTIATE_TEST_SUITE_P(Screens, LaunchLayoutName,
                         testing::Values(LayoutNameCase{true, 4.0f / 3, "LaunchPreloadingScene"},
                                         LayoutNameCase{true, 1.55f, "LaunchPreloadingScene"},
                                         LayoutNameCase{true, 16.0f / 9, "LaunchPreloadingScenePhone"},
                                         LayoutNameCase{false, 16.0f / 9, "PreloadingScene"}),
                         [](const auto& info) {
                             // The Launch or Later prefix keeps the names apart: 16:9 occurs once
                             // for each, and GoogleTest refuses to run a suite with two equal
                             // parameter names.
                             return std::string(info.param.launch ? "Launch" : "Later") + "Aspect" +
                                    testsupport::testNameOf(info.param.aspect);
                         });

// A loading screen running as the only scene over a temporary resource folder, with a recorded
// loading order.
class PreloadingTest : public engine::testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // create() is used here without a layout, so the progress bar has to be made, added and
        // bound by hand. The listener and the callback are set before any test enters the scene;
        // an empty queue would otherwise finish before they could record anything.
        screen = PreloadingScene::create();
        bar = engine::ProgressTimer::create(engine::Sprite::create());
        screen->addChild(bar);
        screen->setProgressBar(bar);
        // Every reported file goes into order, loaded or not, and the ones that did not load go
        // into failed as well. Files are recorded without the temporary folder so that
        // expectations can be written as plain relative names.
        screen->setFileListener([this](const std::string& path, bool loaded) {
            order.push_back(relative(path));
            if (!loaded) failed.push_back(relative(path));
        });
        screen->setCallback([this] { ++callbackRuns; });
    }
    void TearDown() override {
        // The directory index lives in a singleton and would outlast the test that installed it,
        // so a later test would queue folders from a stale index.
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        MediaTest::TearDown();
    }

    // rfind with position 0 is a prefix test. A path inside the temporary folder loses that
    // folder, so "<folder>/Menu/a.png" becomes "Menu/a.png"; a path that is already relative or
    // lies elsewhere comes back whole.
    std::string relative(const std::string& path) const {
        return path.rfind(resources.path(), 0) == 0 ? path.substr(resources.path().size()) : path;
    }
    void run() { engine::Director::getInstance().runWithScene(screen->wrapToScene()); }
    // Stops at the first callback, so a test that wants exactly one run must still check
    // callbackRuns itself.
    bool runUntilFinished() {
        return runFramesUntil([this] { return callbackRuns > 0; });
    }
    // Writes an 8 by 8 image and a plist with a single frame covering all of it, named after the
    // sheet: "sheet" gives the frame "sheet_frame.png". The texture entry holds only the file
    // name, without folders, as the image lies next to its plist.
    void writeSpriteSheet(const std::string& name) {
        writePng(name + ".png", 8, 8);
        resources.write(name + ".plist",
                        R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>)" +
                            name +
                            R"(_frame.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string>
</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>)" +
                            std::filesystem::path(name).filename().string() +
                            R"(.png</string></dict></dict></plist>)");
    }
    // A skeleton is three files in two folders: the JSON in SpineData, the atlas and its image in
    // SpineImages. The name must be one that exists in GameResources.
    void copyDemoSkeleton(const std::string& name) {
        const std::string source = std::string(WW_SOURCE_DIR) + "/GameResources/";
        for (const std::string file : {"SpineData/" + name + ".json", "SpineImages/" + name + ".atlas",
                                       "SpineImages/" + name + ".png"})
            resources.write(file, engine::testing::TempDir::read(source + file));
    }

    engine::RefPtr<PreloadingScene> screen;
    // Not owned here: the screen holds it as a child, so it must not be used once the screen is
    // gone.
    engine::ProgressTimer* bar = nullptr;
    std::vector<std::string> order;
    std::vector<std::string> failed;
    int callbackRuns = 0;
};

TEST_F(PreloadingTest, LoadsImagesThenFrameFilesEachInPathOrder) {
    writePng("b.png", 4, 4);
    writePng("a.jpg", 4, 4);
    writeSpriteSheet("sheet");
    copyDemoSkeleton("Zombie");
    // The order given here does not matter. Images come first, then frame files, each group sorted
    // by path, and an upper-case S sorts before a lower-case s, which puts
    // SpineImages/Zombie.atlas ahead of sheet.plist. notes.txt is of no loadable kind, so the
    // total is 4 and not 5.
    screen->preloadResources({"SpineImages/Zombie.atlas", "sheet.plist", "b.png", "a.jpg", "notes.txt"});
    EXPECT_EQ(screen->getQueue().getImageCount(), 2u);
    EXPECT_EQ(screen->getQueue().getFrameFileCount(), 2u);

    run();
    ASSERT_TRUE(runUntilFinished());
    EXPECT_EQ(order, (std::vector<std::string>{"a.jpg", "b.png", "SpineImages/Zombie.atlas", "sheet.plist"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(screen->getDone(), 4);
    EXPECT_EQ(screen->getTotal(), 4);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(callbackRuns, 1);
    // Textures are kept under the file that was loading when the cache made them.
    CapturedTextures& captured = screen->getCapturedTextures();
    EXPECT_NE(captured.get(resources / "b.png"), nullptr);
    EXPECT_NE(captured.get(resources / "sheet.plist"), nullptr);
    EXPECT_NE(captured.get(resources / "SpineImages/Zombie.atlas"), nullptr);
    // The texture cache outlives the screen, so the listener must be gone as soon as loading has
    // finished.
    EXPECT_FALSE(engine::TextureCache::getInstance().hasLoadListener());
}

TEST_F(PreloadingTest, SameFileQueuedTwiceLoadsOnce) {
    writePng("a.png", 4, 4);
    // The relative and the full path name the same file. They have to meet in one queue entry, or
    // the total would count the file twice and the bar would move in wrong steps.
    screen->preloadResources({"a.png", resources / "a.png"});
    screen->preloadResource("a.png");
    run();
    ASSERT_TRUE(runUntilFinished());
    EXPECT_EQ(order, std::vector<std::string>{"a.png"});
    EXPECT_EQ(screen->getTotal(), 1);
}

TEST_F(PreloadingTest, EmptyQueueFinishesOnEntering) {
    run();
    // No frame has been turned: with nothing to load, the callback runs inside run(). The bar
    // still has to show 100 although the total is 0.
    EXPECT_EQ(callbackRuns, 1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_FALSE(engine::TextureCache::getInstance().hasLoadListener());
}

TEST_F(PreloadingTest, MissingFilesCountAsDoneAndAreLogged) {
    writePng("b.png", 4, 4);
    screen->preloadResources({"absent.png", "b.png", "absent.plist", "absent.atlas"});
    engine::ScopedLogCapture log;
    run();
    ASSERT_TRUE(runUntilFinished());
    // Images fail first, then absent.atlas before absent.plist by path. All four files count as
    // done, b.png among them, so missing files cannot keep the screen from finishing.
    EXPECT_EQ(failed, (std::vector<std::string>{"absent.png", "absent.atlas", "absent.plist"}));
    EXPECT_EQ(screen->getDone(), 4);
    EXPECT_TRUE(log.contains("could not load absent.png"));
}

// A damaged image (an empty image-data chunk once made the decoder copy from a null pointer)
// fails like a missing one: reported, counted as done, and the loading goes on.
TEST_F(PreloadingTest, DamagedImageCountsAsDoneAndIsLogged) {
    writePng("b.png", 4, 4);
    std::filesystem::copy_file(
        std::string(WW_SOURCE_DIR) + "/tests/fuzz/regressions/image/png-empty-idat.png",
        resources / "damaged.png");
    // b.png sorts before damaged.png, so the damaged file is the last to load and the callback has
    // to follow a failure.
    screen->preloadResources({"damaged.png", "b.png"});
    engine::ScopedLogCapture log;
    run();
    ASSERT_TRUE(runUntilFinished());
    EXPECT_EQ(failed, std::vector<std::string>{"damaged.png"});
    EXPECT_EQ(screen->getDone(), 2);
    EXPECT_TRUE(log.contains("damaged.png; going on without it"));
    EXPECT_NE(engine::TextureCache::getInstance().getTextureForKey("b.png"), nullptr);
}

TEST_F(PreloadingTest, LoadingCharacterTakesItsAtlasOutOfTheQueue) {
    copyDemoSkeleton("Zombie");
    writePng("a.png", 4, 4);
    screen->preloadResources({"SpineImages/Zombie.atlas", "a.png"});
    // The character's atlas leaves the queue, since the character brings it in itself. Only a.png
    // is left to count, which is why the total is 1 further down. The screen is not ready until
    // the character is there.
    screen->setLoadingCharacter("Zombie");
    EXPECT_FALSE(screen->isReady());
    EXPECT_EQ(screen->getQueue().getFrameFileCount(), 0u);

    run();
    EXPECT_FALSE(screen->isLoading());  // waits for the character
    ASSERT_TRUE(runUntilFinished());
    EXPECT_EQ(order, std::vector<std::string>{"a.png"});
    EXPECT_EQ(screen->getTotal(), 1);
    ASSERT_NE(screen->getLoadingCharacter(), nullptr);
    EXPECT_EQ(screen->getLoadingCharacter()->getParent(), screen.get());
    // Although the atlas is no longer queued, its texture is still captured under the atlas path.
    EXPECT_NE(screen->getCapturedTextures().get(resources / "SpineImages/Zombie.atlas"), nullptr);
    const float screenHeight = engine::Director::getInstance().getVisibleSize().height;
    // The character may take up to 55% of the visible height, with half a point of tolerance: at a
    // height of 640 the limit is 352.5.
    EXPECT_LE(screen->getLoadingCharacter()->getBoundingBox().size.height, 0.55f * screenHeight + 0.5f);
}

TEST_F(PreloadingTest, MissingLoadingCharacterStillLoads) {
    engine::ScopedLogCapture log;
    screen->setLoadingCharacter("Nobody");
    run();
    // A character that cannot be made must not hold the screen back: the callback still comes, and
    // the pointer stays null.
    ASSERT_TRUE(runUntilFinished());
    EXPECT_EQ(screen->getLoadingCharacter(), nullptr);
}

TEST_F(PreloadingTest, ScreenDestroyedWhileLoadingLeavesNoListenerBehind) {
    writePng("a.png", 4, 4);
    writePng("b.png", 4, 4);
    screen->preloadResources({"a.png", "b.png"});
    run();
    ASSERT_TRUE(engine::TextureCache::getInstance().hasLoadListener());
    // The screen is destroyed only when nobody holds it: the director gives up its scene, the test
    // drops its reference, and draining the pool carries out releases that were put off. From here
    // on bar must not be used.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    screen = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(engine::TextureCache::getInstance().hasLoadListener());
    // The load still in flight completes into nothing.
    EXPECT_TRUE(
        runFramesUntil([] { return engine::TextureCache::getInstance().getPendingAsyncCount() == 0; }));
    // One more request to the cache after the screen is gone; the callback count must still be 0
    // afterwards.
    engine::TextureCache::getInstance().addImage("b.png");
    EXPECT_EQ(callbackRuns, 0);
}

TEST_F(PreloadingTest, DialogFormWaitsForItsAppearAnimation) {
    // With this set, entering the scene no longer starts the loading. The test calls
    // onAppearAnimationFinished() itself, and as the queue is empty the callback runs within that
    // call.
    screen->setStartWhenAppeared(true);
    run();
    EXPECT_EQ(callbackRuns, 0);
    screen->onAppearAnimationFinished();
    EXPECT_EQ(callbackRuns, 1);
}

TEST_F(PreloadingTest, FinishingWithoutCallbackIsReported) {
    screen->setCallback(nullptr);
    engine::ScopedLogCapture log;
    run();
    EXPECT_TRUE(screen->isFinished());
    // Exactly one assertion is logged, and the screen still reaches its finished state.
    EXPECT_EQ(log.assertionCount(), 1u);
}

TEST_F(PreloadingTest, FolderQueueUsesTheIndexAndTheResolutionFolder) {
    // The content is just "x" because these files are only queued in this test, never loaded.
    for (const char* file : {"Menu/a.png", "Menu/resources-large/a.png", "Menu/resources-large/c.png",
                             "Menu/resources-medium/d.png", "Menu/Sub/e.png", "Menu/f.plist"})
        resources.write(file, "x");
    engine::FileUtils::getInstance().setSearchResolutionsOrder({"resources-large"});
    // In the index a nested map is a folder and any other value marks a file.
    const engine::VariantMap menu{{"a.png", true},
                                  {"f.plist", true},
                                  {"readme.txt", true},
                                  {"Sub", engine::VariantMap{{"e.png", true}}},
                                  {"resources-large", engine::VariantMap{{"a.png", true}, {"c.png", true}}},
                                  {"resources-medium", engine::VariantMap{{"d.png", true}}}};
    // The folder path ends in a slash, which is cut off first so that the last component can be
    // taken: "/tmp/abc/" gives "abc". The index is keyed by that name at its top level.
    std::string root = resources.path().substr(0, resources.path().size() - 1);
    root = root.substr(root.rfind('/') + 1);
    FileUtilsExtension::getInstance().setDirectoryIndex(
        engine::VariantMap{{root, engine::VariantMap{{"Menu", menu}}}},
        engine::FileUtils::getInstance().getSearchPaths());

    screen->preloadFilesFromFolder("Menu");
    // a.png is taken from resources-large in place of the plain one, and c.png is found although
    // it exists only there. resources-medium is not in the resolution order, Sub is not descended
    // into, and readme.txt is of no loadable kind.
    EXPECT_EQ(screen->getQueue().getImages(),
              (std::set<std::string>{resources / "Menu/resources-large/a.png",
                                     resources / "Menu/resources-large/c.png"}));
    EXPECT_EQ(screen->getQueue().getFrameFiles(), std::set<std::string>{resources / "Menu/f.plist"});

    PreloadQueue pngOnly;
    // The trailing slash makes no difference, and the extension filter leaves out f.plist.
    pngOnly.addFilesFromFolder("Menu/", "png");
    EXPECT_EQ(pngOnly.getImageCount(), 2u);
    EXPECT_EQ(pngOnly.getFrameFileCount(), 0u);
}

// The shipped layouts of the three forms bind their members.
class ShippedLoadingLayouts : public engine::testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Replaces the temporary folder, so layouts and images come from the shipped resources.
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources"});
    }
};

TEST_F(ShippedLoadingLayouts, BindProgressBarBackgroundAndTitle) {
    struct Form {
        const char* name;
        std::function<PreloadingScene*()> create;
        bool startsWhenAppeared;
    };
    const std::vector<Form> forms{{"launch", [] { return PreloadingScene::createFromLayout(true); }, false},
                                  {"battle", [] { return PreloadingScene::createFromLayout(false); }, false},
                                  {"dialog", [] { return PreloadingScene::createAsDialog(); }, true}};
    for (const Form& form : forms) {
        // Opened before the form is created, so assertions raised while members are bound are
        // counted, and afresh for each form.
        engine::ScopedLogCapture log;
        engine::RefPtr<PreloadingScene> screen = form.create();
        ASSERT_NE(screen, nullptr) << form.name;
        EXPECT_NE(screen->getProgressBar(), nullptr) << form.name;
        EXPECT_EQ(log.assertionCount(), 0u) << form.name;
        // The background picture is not kept in the cache after the loading screen.
        for (const char* background :
             {"LayoutImages/Loading/launch_background.jpg", "LayoutImages/Loading/battle_background.jpg",
              "LayoutImages/Loading/dim.png"})
            EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(background), nullptr) << form.name;
    }
}

TEST(PreloadQueueKinds, ByExtension) {
    using Kind = PreloadQueue::Kind;
    // Extensions match in lower or upper case but not mixed, as "JPEG" and "Png" show. Only the
    // last extension counts, so "a.pvr.ccz" is ignored while "a.pvr" is an image.
    const std::vector<std::pair<const char*, Kind>> cases{
        {"a.png", Kind::Image},    {"a.JPEG", Kind::Image},   {"a.pvr", Kind::Image},
        {"a.plist", Kind::Frames}, {"a.atlas", Kind::Frames}, {"a.pvr.ccz", Kind::Ignored},
        {"a.Png", Kind::Ignored},  {"a.json", Kind::Ignored}, {"noextension", Kind::Ignored}};
    for (const auto& [path, kind] : cases) EXPECT_EQ(PreloadQueue::kindOf(path), kind) << path;
}

}  // namespace
