/*
 * Keeps the music and sound state and passes the outcome to the engine's audio backend. Changes to
 * a switch, a volume or the damping store their value and then call applyVolumes, which works out
 * both backend volumes afresh. Changes to the track stack end in playTop, which makes the backend
 * follow the top entry. Listeners hear of switch and volume changes through events, but not of
 * damping.
 */
#include "app/AudioHandler.h"

#include <algorithm>

#include "app/SchedulerHelper.h"
#include "audio/AudioEngine.h"
#include "platform/UserDefault.h"

namespace ww {

namespace {
engine::AudioBackend& backend() {
    return engine::AudioEngine::get();
}
}  // namespace

AudioHandler* AudioHandler::getInstance() {
    // create returns an autoreleased object, and this static reference keeps it alive between
    // calls.
    static engine::RefPtr<AudioHandler> instance;
    if (!instance) instance = create();
    return instance.get();
}

AudioHandler* AudioHandler::create() {
    return engine::makeAutoreleased<AudioHandler>();
}

bool AudioHandler::init() {
    auto& settings = engine::UserDefault::getInstance();
    soundOn_ = settings.getBoolForKey(SOUND_ON_KEY, true);
    musicOn_ = settings.getBoolForKey(MUSIC_ON_KEY, true);
    applyVolumes();
    return true;
}

// A switch that is off sends 0 but leaves the stored volume alone, so switching on again brings it
// back. A music volume of 0.5 damped by 0.4 reaches the backend as 0.2.
void AudioHandler::applyVolumes() {
    backend().setEffectsVolume(soundOn_ ? effectsVolume_ : 0);
    backend().setBackgroundMusicVolume(musicOn_ ? musicVolume_ * dampFactor_ : 0);
}

void AudioHandler::playTop() {
    if (tracks_.empty())
        backend().stopBackgroundMusic();
    else
        backend().playBackgroundMusic(tracks_.back(), true);
}

void AudioHandler::playTrack(const std::string& path) {
    if (path == getCurrentTrack()) return;
    tracks_.push_back(path);
    playTop();
}

void AudioHandler::popTrack() {
    if (!tracks_.empty()) tracks_.pop_back();
    // On an empty stack this only stops the music.
    playTop();
}

const std::string& AudioHandler::getCurrentTrack() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return tracks_.empty() ? none : tracks_.back();
}

void AudioHandler::addMarker() {
    if (!tracks_.empty()) markers_.push_back(tracks_.back());
}

void AudioHandler::popToMarker() {
    if (markers_.empty()) {
        tracks_.clear();
    } else {
        // Markers hold paths, not positions: with the stack A, B, C and the marker B, C is dropped
        // and B plays. If the marked track is no longer on the stack, nothing is cut and the
        // current top is started.
        auto marked = std::find(tracks_.begin(), tracks_.end(), markers_.back());
        if (marked != tracks_.end()) tracks_.erase(marked + 1, tracks_.end());
    }
    playTop();
}

void AudioHandler::playEffect(const std::string& name) {
    backend().playEffect(EFFECTS_FOLDER + name, false, 1, 0, 1);
}

void AudioHandler::setSoundOn(bool on) {
    soundOn_ = on;
    // The new state and volumes are in place before the event is posted, so a listener that asks
    // the handler gets the new values.
    applyVolumes();
    postEvent(SOUND_STATE_CHANGED_EVENT, this);
    auto& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(SOUND_ON_KEY, on);
    settings.flush();
}

void AudioHandler::setMusicOn(bool on) {
    musicOn_ = on;
    applyVolumes();
    postEvent(SOUND_STATE_CHANGED_EVENT, this);
    auto& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(MUSIC_ON_KEY, on);
    settings.flush();
}

void AudioHandler::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    applyVolumes();
    postEvent(VOLUME_VALUE_CHANGED_EVENT, this);
}

void AudioHandler::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    applyVolumes();
    postEvent(VOLUME_VALUE_CHANGED_EVENT, this);
}

void AudioHandler::dampMusicVolume(float duration, float factor) {
    dampFactor_ = std::clamp(factor, 0.0f, 1.0f);
    applyVolumes();
    // The handler stays alive until the restore has run.
    SchedulerHelper::getInstance().schedule([this] { removeVolumeDamp(); }, duration, this);
}

void AudioHandler::removeVolumeDamp() {
    dampFactor_ = 1;
    applyVolumes();
}

void AudioHandler::pauseBackgroundMusic() {
    backend().pauseBackgroundMusic();
}

void AudioHandler::resumeBackgroundMusic() {
    backend().resumeBackgroundMusic();
}

void AudioHandler::stopAllEffects() {
    backend().stopAllEffects();
}

void AudioHandler::resumeAllEffects() {
    backend().resumeAllEffects();
}

}  // namespace ww
