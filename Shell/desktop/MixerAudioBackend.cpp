/*
 * Plays music and sound effects through SDL_mixer. Music is one loaded track with its own volume,
 * while effects are cached chunks that play on mixer channels. Two arrays indexed by channel
 * remember the id and the gain of the effect last started there, which is how later calls find an
 * effect by id and rescale its volume. Objects come from open, which leaves the device ready for
 * the other methods.
 */
#include "desktop/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace shell {

namespace {

constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128 scale, so 0.5 gives 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string resolve(const std::string& file) {
    return engine::FileUtils::getInstance().fullPathForFilename(file);
}

}  // namespace

// Returns null when there is no sound, after undoing whatever had been started.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOG("no sound: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ENGINE_LOG("no sound device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    const int channels = Mix_AllocateChannels(kChannels);
    // Sized by the number of channels the mixer really granted, which may be lower than the number
    // asked for.
    backend->channelEffect_.assign(static_cast<std::size_t>(channels), 0);
    backend->channelGain_.assign(static_cast<std::size_t>(channels), 1);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the music and chunks are freed, and the device closes after that,
    // since the mixer reads their data while it plays.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = resolve(file);
    if (path.empty()) {
        ENGINE_LOG_ERROR("music %s not found", file.c_str());
        return;
    }
    // The same track starts again without being loaded anew. A failed load clears the path, so the
    // next call tries once more.
    if (path != musicPath_ || !music_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(path.c_str());
        musicPath_ = music_ ? path : std::string();
        if (!music_) {
            ENGINE_LOG_ERROR("music %s cannot be played: %s", path.c_str(), Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioBackend::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void MixerAudioBackend::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void MixerAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool MixerAudioBackend::isBackgroundMusicPlaying() const {
    // The mixer counts paused music as playing, so the pause has to be checked separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

// Chunks are keyed by resolved path, so two names for one file share a chunk. They stay loaded
// until the destructor, as a channel may still be playing one. Failures are not cached and are
// tried again.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& file) {
    const std::string path = resolve(file);
    if (path.empty()) {
        ENGINE_LOG_ERROR("sound effect %s not found", file.c_str());
        return nullptr;
    }
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        ENGINE_LOG_ERROR("sound effect %s cannot be played: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

// Returns 0 when the file cannot be loaded or no channel is free. The unnamed float argument is
// ignored.
unsigned MixerAudioBackend::playEffect(const std::string& file, bool loop, float, float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelEffect_.size())) return 0;
    const unsigned id = nextId_++;
    channelEffect_[static_cast<std::size_t>(channel)] = id;
    channelGain_[static_cast<std::size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    // The gain is stored apart from the overall volume so that setEffectsVolume can recompute the
    // product: 0.5 times 0.5 gives 32 of 128.
    Mix_Volume(channel, mixerVolume(channelGain_[static_cast<std::size_t>(channel)] * effectsVolume_));
    // Panning only lowers the far side: 0 gives 255 on both, and 0.5 gives 128 left and 255 right.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p))));
    return id;
}

int MixerAudioBackend::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (std::size_t c = 0; c < channelEffect_.size(); ++c) {
        // An id stays recorded after its sound ends, so the channel must also be playing. Once a
        // channel is reused, the old id no longer matches.
        if (channelEffect_[c] == id && Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    }
    return -1;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void MixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Idle channels are updated too; playEffect sets the volume again when it starts a sound.
    for (std::size_t c = 0; c < channelGain_.size(); ++c) {
        Mix_Volume(static_cast<int>(c), mixerVolume(channelGain_[c] * effectsVolume_));
    }
}

void MixerAudioBackend::preloadEffect(const std::string& file) {
    // Only fills the cache, so that a later playEffect need not load the file.
    chunkFor(file);
}

}  // namespace shell
