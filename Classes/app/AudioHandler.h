#pragma once

#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "base/Ref.h"

namespace ww {

// The game's music and sound policy over the engine's audio backend: a stack of music tracks (a
// screen plays its own music and gives the previous one back), markers to return to, the sound
// and music switches kept in the user settings, the two volumes and a temporary damping of the
// music.
//
// What reaches the backend: effects volume = effects volume when sound is on, else 0; music volume
// = music volume x damp factor when music is on, else 0.
class AudioHandler : public engine::Ref {
public:
    static constexpr const char* SOUND_ON_KEY = "IsSoundOn";
    static constexpr const char* MUSIC_ON_KEY = "IsMusicOn";
    static constexpr const auto& VOLUME_VALUE_CHANGED_EVENT = GameEvents::VOLUME_CHANGED;
    static constexpr const auto& SOUND_STATE_CHANGED_EVENT = GameEvents::SOUND_STATE_CHANGED;
    static constexpr const char* EFFECTS_FOLDER = "Audio/Sound Effects/";

    static AudioHandler* getInstance();
    // A separate handler (tests); reads the switches and applies the volumes like the shared one.
    static AudioHandler* create();
    bool init();

    // Music tracks are full paths ("Audio/Music/menu.mp3"); the top of the stack plays, looping.
    // Pushing the track already on top changes nothing.
    void playTrack(const std::string& path);
    void popTrack();
    const std::string& getCurrentTrack() const;
    // Remembers the playing track; popToMarker comes back to it.
    void addMarker();
    // Cuts the stack just after the first occurrence of the last marker's track (the marker stays)
    // and plays the top. Without markers, empties the stack and stops the music.
    void popToMarker();
    const std::vector<std::string>& getTrackStack() const { return tracks_; }

    // Plays EFFECTS_FOLDER + name once.
    void playEffect(const std::string& name);

    // Stored in the user settings; posts SOUND_STATE_CHANGED_EVENT with the handler.
    void setSoundOn(bool on);
    void setMusicOn(bool on);
    bool isSoundOn() const { return soundOn_; }
    bool isMusicOn() const { return musicOn_; }

    // Post VOLUME_VALUE_CHANGED_EVENT with the handler.
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    float getEffectsVolume() const { return effectsVolume_; }

    // Multiplies the music volume by `factor` (clamped to 0..1) for `duration` seconds. The end of
    // any damping restores the full volume, even when a later damping is still meant to run.
    void dampMusicVolume(float duration, float factor);
    void removeVolumeDamp();
    float getDampFactor() const { return dampFactor_; }

    // Passed to the backend (the application going to the background and back).
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopAllEffects();
    void resumeAllEffects();

private:
    void applyVolumes();
    void playTop();

    std::vector<std::string> tracks_;
    std::vector<std::string> markers_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    float dampFactor_ = 1;
    bool soundOn_ = true;
    bool musicOn_ = true;
};

}  // namespace ww
