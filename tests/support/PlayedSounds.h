#pragma once

#include <string>

#include "audio/AudioEngine.h"

namespace testsupport {

// How many times the recording backend played a sound effect whose file name contains `file`.
inline int soundsPlayed(const engine::NullAudioBackend& audio, const char* file) {
    int count = 0;
    for (const std::string& call : audio.getCalls())
        if (call.rfind("playEffect", 0) == 0 && call.find(file) != std::string::npos) ++count;
    return count;
}

}  // namespace testsupport
