#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"

namespace shell {

// The engine's audio on SDL2_mixer: one music track (MP3, OGG, WAV) and effects on mixing
// channels. Files are found through FileUtils; effects are decoded once and kept. Pitch is not
// supported by the mixer and is ignored.
class MixerAudioBackend : public engine::AudioBackend {
public:
    // nullptr (after a log line) when there is no sound device.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& file);
    // The channel an effect id still plays on, or -1.
    int channelOf(unsigned id) const;

    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;  // by full path
    std::vector<unsigned> channelEffect_;       // effect id playing on each channel
    std::vector<float> channelGain_;
    unsigned nextId_ = 1;
};

}  // namespace shell
