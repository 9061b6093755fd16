#!/bin/sh
# Rebuilds the sound effects of the area weapons in GameResources/Audio/Sound Effects with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio/Sound Effects"
mkdir -p "$root"

# Blast: a deep boom, brown noise through a falling lowpass with a sub thump, 0.9 s.
sox -n -r 22050 -c 1 -C 64 "$root/blast.mp3" \
    synth 0.9 brownnoise synth 0.9 sine mix 60-30 lowpass 700 fade q 0.005 0.9 0.7 gain -n -2

# Fire: a soft crackling roar, pink noise with a fast tremolo for the crackle, 1.2 s.
sox -n -r 22050 -c 1 -C 64 "$root/fire.mp3" \
    synth 1.2 pinknoise highpass 300 lowpass 3000 tremolo 17 60 fade q 0.15 1.2 0.4 gain -n -6

# Bounce: a wooden knock, a short low sine drop with a noise tick, 0.15 s.
sox -n -r 22050 -c 1 -C 64 "$root/bounce.mp3" \
    synth 0.15 sine 420-180 synth 0.15 whitenoise mix lowpass 2500 fade q 0.002 0.15 0.12 gain -n -4
