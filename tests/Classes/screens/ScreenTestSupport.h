#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/app/WidgetTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/GameRegistry.h"
#include "app/Localization.h"
#include "audio/AudioEngine.h"
#include "input/InputQueue.h"
#include "platform/SafeFile.h"
#include "platform/UserDefault.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "support/PlayedSounds.h"
#include "support/ScreenGeometry.h"

namespace screenstest {

// A screen pushed over the running scene as the campaign map pushes it: the shipped content with
// the build's directory index, the shipped texts, the game's component and layout classes, a null
// audio backend that keeps its calls, and touches through the shell's input queue (handed on at
// each frame's start). TearDown pops every pushed scene before the director goes.
class ScreenSceneTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        testsupport::useBuiltDirectoryIndex();
        reloadTexts();
        ww::GameRegistry::registerComponents();
        ww::GameRegistry::registerLayoutClasses();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio_ = backend.get();
        engine::AudioEngine::set(std::move(backend));
        director().setFrameInputHandler([] { engine::InputQueue::getInstance().dispatchQueued(); });
    }
    void TearDown() override {
        director().setFrameInputHandler(nullptr);
        engine::InputQueue::getInstance().clear();
        engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
        ww::FileUtilsExtension::getInstance().resetDirectoryIndex();
        WidgetSceneTest::TearDown();
        engine::AudioEngine::set(nullptr);
        audio_ = nullptr;
    }
    // The shipped texts read again (a switch away and back).
    static void reloadTexts() {
        ww::Localization::getInstance()->setLanguage("ru");
        ww::Localization::getInstance()->setLanguage("en");
    }
    // A new player: no profile files, no settings.
    static void startOver() {
        ww::Profile::resetForTests();
        std::filesystem::remove_all(
            std::filesystem::path(engine::FileUtils::getInstance().getWritablePath()) / "Profiles");
        const std::string store = engine::UserDefault::getInstance().getFilePath();
        std::filesystem::remove(store);
        std::filesystem::remove(engine::backupPathFor(store));
        engine::UserDefault::getInstance().reload();
    }
    // A relaunch: the profile is read again from what was saved.
    static ww::Profile& relaunch() {
        ww::Profile::resetForTests();
        engine::AutoreleasePool::getInstance().drain();
        engine::UserDefault::getInstance().reload();
        return profile();
    }
    // Pushes `scene` (none when it could not be made), runs a frame and returns the screen of
    // type `Screen` among its children, or none.
    template <class Screen>
    Screen* push(engine::Scene* scene) {
        if (!scene) return nullptr;
        director().pushScene(scene);
        frames(1);
        for (engine::Node* child : director().getRunningScene()->getChildren())
            if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
        return nullptr;
    }
    int soundsPlayed(const char* file) const { return testsupport::soundsPlayed(*audio_, file); }

    engine::NullAudioBackend* audio_ = nullptr;  // owned by the audio engine
};

}  // namespace screenstest
