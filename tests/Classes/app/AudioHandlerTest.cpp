/*
 * Drives an AudioHandler and reads the results from a recording backend, which notes the calls
 * that reach the audio engine. The tests cover the stack of tracks with its markers, temporary
 * damping of the music, the saved sound and music switches, and the announcements sent to
 * listeners. Engine, director, settings and event dispatcher are shared singletons, so the fixture
 * sets them up before it creates the handler and puts them back afterwards. Time passes only when
 * a test calls runSeconds.
 */
#include <gtest/gtest.h>

#include "Engine/platform/TempDir.h"

#include <filesystem>

#include "app/AudioHandler.h"
#include "app/EventDispatcherHelper.h"
#include "audio/AudioEngine.h"
#include "input/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "scene/Director.h"

using ww::AudioHandler;

namespace {

constexpr const char* MENU = "Audio/Music/menu.mp3";
constexpr const char* BATTLE = "Audio/Music/default_battle.mp3";
constexpr const char* BOSS = "Audio/Music/default_battle2.mp3";

// A fresh handler over a recording backend, with the user settings in a scratch folder.
class AudioHandlerTest : public testing::Test {
protected:
    engine::testing::TempDir scratch_;  // one per test process: ctest runs tests in parallel

    void SetUp() override {
        auto recorder = std::make_unique<engine::NullAudioBackend>();
        // The pointer is taken before the move, which leaves recorder null. The audio engine owns
        // the object from then on, so backend is valid only until the engine is given another one.
        backend = recorder.get();
        engine::AudioEngine::set(std::move(recorder));
        const std::string data = scratch_.path();
        // The path has to change before the reload, so that settings come from the scratch folder,
        // and both have to precede create(), because a new handler picks up the saved switches.
        engine::FileUtils::getInstance().setWritablePath(data);
        engine::UserDefault::getInstance().reload();
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::Director::getInstance().reset();
        audio = AudioHandler::create();
    }
    void TearDown() override {
        // Lets go of the handler while the recorder it talks to still exists.
        audio = nullptr;
        engine::Director::getInstance().reset();
        ww::EventDispatcherHelper::getInstance().removeEventListenersForTarget(this);
        engine::AudioEngine::set(nullptr);
        engine::FileUtils::getInstance().setWritablePath("");
        engine::UserDefault::getInstance().reload();
    }
    // Advances in whole ticks of 0.5 s, rounding up: 4.5 gives nine ticks, 1 gives two and 5.5
    // gives eleven.
    void runSeconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.5f) engine::Director::getInstance().mainLoop(0.5f);
    }
    float musicVolume() const { return backend->getBackgroundMusicVolume(); }

    engine::NullAudioBackend* backend = nullptr;
    engine::RefPtr<AudioHandler> audio;
};

}  // namespace

TEST_F(AudioHandlerTest, PlayingTheTrackAlreadyPlayingDoesNotRestartIt) {
    audio->playTrack(MENU);
    // Forgets the first start, so that whatever the second request sends to the backend would show
    // up.
    backend->clearCalls();
    audio->playTrack(MENU);
    EXPECT_TRUE(backend->getCalls().empty());
    EXPECT_EQ(audio->getTrackStack().size(), 1u);
}

TEST_F(AudioHandlerTest, PoppingPlaysThePreviousTrackAndStopsWhenEmpty) {
    audio->playTrack(MENU);
    audio->playTrack(BATTLE);
    audio->popTrack();
    EXPECT_EQ(audio->getCurrentTrack(), MENU);
    EXPECT_EQ(backend->getCurrentMusic(), MENU);
    audio->popTrack();
    EXPECT_EQ(audio->getCurrentTrack(), "");
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
}

TEST_F(AudioHandlerTest, PopToMarkerReturnsToTheMarkedTrack) {
    audio->playTrack(MENU);
    audio->addMarker();
    audio->playTrack(BATTLE);
    audio->playTrack(BOSS);
    backend->clearCalls();

    audio->popToMarker();

    // BATTLE and BOSS leave in one cut. The single recorded call shows that BATTLE was not started
    // again on the way down to MENU.
    EXPECT_EQ(audio->getTrackStack(), (std::vector<std::string>{MENU}));
    EXPECT_EQ(backend->getCalls(),
              (std::vector<std::string>{"playBackgroundMusic Audio/Music/menu.mp3 loop=1"}));
    // The marker is still remembered: a second battle comes back to the menu too.
    audio->playTrack(BATTLE);
    audio->popToMarker();
    EXPECT_EQ(audio->getCurrentTrack(), MENU);
}

TEST_F(AudioHandlerTest, PopToMarkerCutsAfterTheFirstOccurrenceOfTheMarkedTrack) {
    audio->playTrack(MENU);
    audio->playTrack(BATTLE);
    audio->playTrack(MENU);
    audio->addMarker();
    audio->playTrack(BOSS);
    // The stack is MENU, BATTLE, MENU, BOSS and the marker names MENU. The search finds the lowest
    // MENU and cuts right after it, so one entry remains rather than three.
    audio->popToMarker();
    EXPECT_EQ(audio->getTrackStack(), (std::vector<std::string>{MENU}));
}

TEST_F(AudioHandlerTest, PopToMarkerWithoutMarkersStopsTheMusic) {
    audio->addMarker();  // nothing playing: no marker
    audio->playTrack(MENU);
    audio->playTrack(BATTLE);
    audio->popToMarker();
    EXPECT_TRUE(audio->getTrackStack().empty());
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
}

TEST_F(AudioHandlerTest, DampingLowersTheMusicForItsDurationOnce) {
    audio->setBackgroundMusicVolume(0.5f);
    audio->dampMusicVolume(5, 0.3f);
    // The damp factor multiplies the set volume: 0.5 x 0.3 = 0.15.
    EXPECT_FLOAT_EQ(musicVolume(), 0.15f);
    runSeconds(4.5f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.15f);
    // 4.5 s of the 5 s have gone by, so the damping still held; this second takes the clock to 5.5
    // s, past the restore.
    runSeconds(1);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->getDampFactor(), 1.0f);
}

TEST_F(AudioHandlerTest, DampingWithMusicOffIsSilentAndAppliesWhenMusicComesBack) {
    audio->setBackgroundMusicVolume(0.5f);
    audio->setMusicOn(false);
    audio->dampMusicVolume(5, 0.3f);
    // The music switch wins over damping, yet the factor is kept: switching the music on again
    // gives 0.5 x 0.3 rather than 0.5.
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);

    audio->setMusicOn(true);
    EXPECT_FLOAT_EQ(musicVolume(), 0.15f);
    runSeconds(5.5f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
}

TEST_F(AudioHandlerTest, DampFactorIsClamped) {
    struct Case {
        float factor;
        float damp;
    };
    // Factors are held within 0 to 1. A new call replaces the earlier factor instead of
    // multiplying it, otherwise 0.4 after 0 would stay 0.
    for (const Case& c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.4f, 0.4f}}) {
        audio->dampMusicVolume(1, c.factor);
        EXPECT_FLOAT_EQ(audio->getDampFactor(), c.damp) << c.factor;
    }
}

TEST_F(AudioHandlerTest, HandlerOutlivesItsPendingRestore) {
    AudioHandler* handler = AudioHandler::create();
    engine::RefPtr<AudioHandler> held(handler);
    handler->dampMusicVolume(1, 0.3f);
    held = nullptr;  // the pending restore still holds it
    // Draining drops the pool's reference from create(), which leaves the pending restore as the
    // one holder. After 1.5 s the 1 s restore has run and the volume is back at 1.
    engine::AutoreleasePool::getInstance().drain();
    runSeconds(1.5f);
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f);
}

TEST_F(AudioHandlerTest, SwitchesAreSavedAppliedAndAnnounced) {
    std::vector<AudioHandler*> announced;
    ww::EventSubscription subscription =
        ww::listenEvent(AudioHandler::SOUND_STATE_CHANGED_EVENT,
                        [&](AudioHandler* handler) { announced.push_back(handler); });

    audio->setEffectsVolume(0.8f);
    audio->setSoundOn(false);
    EXPECT_FLOAT_EQ(backend->getEffectsVolume(), 0.0f);
    audio->setMusicOn(false);
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
    // One entry for each switch, both naming this handler; the change of effects volume before
    // them adds none to this event.
    EXPECT_EQ(announced, (std::vector<AudioHandler*>{audio.get(), audio.get()}));

    engine::UserDefault::getInstance().reload();  // only what was flushed survives
    engine::RefPtr<AudioHandler> next(AudioHandler::create());
    EXPECT_FALSE(next->isSoundOn());
    EXPECT_FALSE(next->isMusicOn());
}

TEST_F(AudioHandlerTest, VolumeChangesAreAnnounced) {
    int announced = 0;
    ww::EventSubscription subscription =
        ww::listenEvent(AudioHandler::VOLUME_VALUE_CHANGED_EVENT, [&](AudioHandler*) { ++announced; });
    audio->setBackgroundMusicVolume(0.45f);
    audio->setEffectsVolume(1.0f);
    // One announcement per setter, music and effects alike.
    EXPECT_EQ(announced, 2);
    EXPECT_FLOAT_EQ(musicVolume(), 0.45f);
}

TEST_F(AudioHandlerTest, EffectsPlayFromTheSoundEffectsFolder) {
    // Drops the calls made during setup, so that the effect is the first one recorded.
    backend->clearCalls();
    audio->playEffect("button.mp3");
    ASSERT_EQ(backend->getCalls().size(), 1u);
    EXPECT_EQ(backend->getCalls()[0],
              "playEffect Audio/Sound Effects/button.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1");
}
