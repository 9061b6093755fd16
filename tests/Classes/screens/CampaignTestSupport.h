/*
 * Prepares the shared state that campaign screens rely on: audio backend, layout classes,
 * language, sprite sheets and texture decoding. SetUp and TearDown bracket each test, and TearDown
 * takes back the settings that would otherwise leak into other tests. relaunch() lets a test see
 * what was really saved.
 */
#pragma once

#include <memory>
#include <string>

#include "Classes/app/WidgetTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/GameRegistry.h"
#include "app/Localization.h"
#include "audio/AudioEngine.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "progression/Profile.h"
#include "support/PlayedSounds.h"
#include "support/ScreenGeometry.h"

namespace campaigntest {

// The shipped campaign content over a fresh profile, with the recording audio backend and the
// map sheet loaded (as the launch does).
class CampaignFixture : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move, because the audio engine owns the backend afterwards. The pointer
        // is for reading the recorded sounds and must not be deleted here.
        audio = backend.get();
        engine::AudioEngine::set(std::move(backend));
        testsupport::useBuiltDirectoryIndex();
        ww::GameRegistry::registerLayoutClasses();
        ww::Localization::getInstance()->setLanguage("en");
        for (const char* sheet : {"LayoutImages/Map.plist", "LayoutImages/MapParts.plist",
                                  "Images/Potions.plist", "LayoutImages/MoneyPack.plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        engine::TextureCache::getInstance().setDecodeOnRequest(true);
    }
    void TearDown() override {
        engine::TextureCache::getInstance().setDecodeOnRequest(false);
        ww::FileUtilsExtension::getInstance().resetDirectoryIndex();
        WidgetSceneTest::TearDown();
        // Comes after the base teardown, so a backend is still installed while that runs. The
        // audio pointer must not be used past this point.
        engine::AudioEngine::set(nullptr);
    }
    int soundsPlayed(const char* file) const { return testsupport::soundsPlayed(*audio, file); }
    // A relaunch: the profile is read again from what was saved.
    static ww::Profile& relaunch() {
        // The order matters: the old profile goes first, then the settings are read back from
        // storage, and profile() comes last so that it sees the reloaded values. References to the
        // earlier profile must not be used afterwards.
        ww::Profile::resetForTests();
        engine::AutoreleasePool::getInstance().drain();
        engine::UserDefault::getInstance().reload();
        return profile();
    }

    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace campaigntest
