/*
 * Provides the process-wide sound backend and a silent implementation that writes a text line for
 * each request instead of playing it. Music calls also update a small playing/paused state, so
 * queries after a call answer as a real player might, while effects get nothing but an id.
 * AudioEngine hands out whichever backend is held in one function-local pointer, which is never
 * null.
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

// Default stream formatting drops trailing zeros, so 1.0f is written as "1" and 0.5f as "0.5".
std::string number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

// Built on first use, so callers running during static initialization already find a backend.
std::unique_ptr<AudioBackend>& currentBackend() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}

}  // namespace

void NullAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic " + file + " loop=" + (loop ? "1" : "0"));
    currentMusic_ = file;
    // An empty file name leaves the music stopped, though the call is still recorded.
    musicPlaying_ = !file.empty();
    musicPaused_ = false;
}

void NullAudioBackend::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    currentMusic_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
}

void NullAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing stopped music must not set musicPaused_, or a later resume would start playback with
    // no track.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void NullAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void NullAudioBackend::setBackgroundMusicVolume(float volume) {
    // Clamped before recording, so a request for 1.5 is logged as 1.
    musicVolume_ = clampVolume(volume);
    record("setBackgroundMusicVolume " + number(musicVolume_));
}

unsigned NullAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    // Counting starts at 1, which keeps 0 free for its meaning of failure.
    const unsigned id = nextEffectId_++;
    record("playEffect " + file + " loop=" + (loop ? "1" : "0") + " pitch=" + number(pitch) +
           " pan=" + number(pan) + " gain=" + number(gain) + " -> " + std::to_string(id));
    return id;
}

void NullAudioBackend::stopEffect(unsigned id) {
    record("stopEffect " + std::to_string(id));
}

void NullAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}

void NullAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}

void NullAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void NullAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record("setEffectsVolume " + number(effectsVolume_));
}

void NullAudioBackend::preloadEffect(const std::string& file) {
    record("preloadEffect " + file);
}

AudioBackend& AudioEngine::get() {
    return *currentBackend();
}

void AudioEngine::set(std::unique_ptr<AudioBackend> backend) {
    // The old backend is destroyed here, so references obtained earlier from get() must not be
    // used afterwards.
    currentBackend() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

}  // namespace engine
