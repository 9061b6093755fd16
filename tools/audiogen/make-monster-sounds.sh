#!/bin/sh
# Rebuilds the death sounds of the chapter's later monsters in GameResources/Audio/Sound Effects
# with sox (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio/Sound Effects"
mkdir -p "$root"

# Spitter: a wet gurgle, a falling square tone through a wobbling lowpass, 0.5 s.
sox -n -r 22050 -c 1 -C 64 "$root/spitter_death.mp3" \
    synth 0.5 square 300-90 synth 0.5 pinknoise mix lowpass 900 tremolo 23 70 fade q 0.01 0.5 0.3 gain -n -5

# Bomber: a short hiss cut off by a pop, 0.35 s.
sox -n -r 22050 -c 1 -C 64 "$root/bomber_death.mp3" \
    synth 0.35 whitenoise synth 0.35 sine mix 160-60 highpass 120 fade q 0.002 0.35 0.2 gain -n -4

# Stone giant: a long rumble of falling rock, brown noise with a slow beat and a deep drop, 2.2 s.
sox -n -r 22050 -c 1 -C 64 "$root/giant_death.mp3" \
    synth 2.2 brownnoise synth 2.2 sine mix 70-28 lowpass 500 tremolo 6 40 fade q 0.05 2.2 1.2 gain -n -2
