/*
 * Checks the audio backend that plays nothing and writes its calls down as text, and the
 * process-wide slot that holds the current backend. The first test makes a series of calls and
 * compares the whole log, so order and argument formatting count as well. The last one swaps the
 * backend and then restores the default.
 */
#include <gtest/gtest.h>

#include "audio/AudioEngine.h"

namespace engine {
namespace {

TEST(AudioEngineTest, NullBackendRecordsMusicAndEffectCalls) {
    NullAudioBackend audio;
    audio.playBackgroundMusic("Audio/Music/menu.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.45f);
    // The ids are kept because they appear in the expected log; they must differ from each other
    // and from 0.
    const unsigned first = audio.playEffect("Audio/Sound Effects/button.mp3", false, 1, 0, 1);
    const unsigned second = audio.playEffect("Audio/Sound Effects/win.mp3", true, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio.stopEffect(first);
    audio.setEffectsVolume(2);  // clamped
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // The `isBackgroundMusicPlaying` queries above leave no entry. The effects volume is logged
    // after clamping, as 1 and not the 2 passed in.
    const std::vector<std::string> expected{
        "playBackgroundMusic Audio/Music/menu.mp3 loop=1",
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "setBackgroundMusicVolume 0.45",
        "playEffect Audio/Sound Effects/button.mp3 loop=0 pitch=1 pan=0 gain=1 -> " + std::to_string(first),
        "playEffect Audio/Sound Effects/win.mp3 loop=1 pitch=1.5 pan=-0.5 gain=0.25 -> " +
            std::to_string(second),
        "stopEffect " + std::to_string(first),
        "setEffectsVolume 1",
        "pauseAllEffects",
        "resumeAllEffects",
        "stopAllEffects",
        "stopBackgroundMusic",
    };
    EXPECT_EQ(audio.getCalls(), expected);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.45f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
}

TEST(AudioEngineTest, ResumeWithoutPauseDoesNotStartMusic) {
    NullAudioBackend audio;
    // Resuming has an effect only on paused music; here nothing was played before.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioEngineTest, ProcessWideBackendCanBeReplaced) {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move, since the unique_ptr hands its ownership to AudioEngine and is empty
    // afterwards.
    NullAudioBackend* installed = backend.get();
    AudioEngine::set(std::move(backend));
    AudioEngine::get().preloadEffect("boom.mp3");
    EXPECT_EQ(installed->getCalls(), std::vector<std::string>{"preloadEffect boom.mp3"});
    // Null does not leave the slot empty: `get` then returns another NullAudioBackend. From here
    // on `installed` serves only as an address to compare.
    AudioEngine::set(nullptr);
    EXPECT_NE(&AudioEngine::get(), installed);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioEngine::get()), nullptr);
}

}  // namespace
}  // namespace engine
