#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// What the game asks of the sound system. The desktop shell supplies an SDL2_mixer backend;
// tests and the headless runner use NullAudioBackend. Volumes are 0..1. File names are resolved
// by the backend through FileUtils.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Background music (one track at a time).
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    // Sound effects. An id of 0 means the effect could not be played.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
};

// Plays nothing and records every call, in order, as text such as
//   "playBackgroundMusic Audio/Music/menu.mp3 loop=1"
//   "playEffect Audio/Sound Effects/button.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1"
// (numbers in their shortest form), so tests can compare call lists.
class NullAudioBackend : public AudioBackend {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override;

    const std::vector<std::string>& getCalls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::string& getCurrentMusic() const { return currentMusic_; }

private:
    void record(std::string call) { calls_.push_back(std::move(call)); }

    std::vector<std::string> calls_;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextEffectId_ = 1;
};

// The process-wide backend. A NullAudioBackend until the shell installs its own.
class AudioEngine {
public:
    static AudioBackend& get();
    // Takes ownership; nullptr goes back to a fresh NullAudioBackend.
    static void set(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
