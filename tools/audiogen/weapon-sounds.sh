#!/bin/sh
# Rebuilds the sounds the shipped weapons and spells name (a crossbow's twang, a meteor's impact)
# in GameResources/Audio with sox (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
fx="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio/Sound Effects"
mkdir -p "$fx"

# Bolt shot: a short plucked string over a puff of noise.
sox -n -r 22050 -c 1 -C 64 "$fx/bolt_shot.mp3" \
    synth 0.16 pluck 220 synth 0.16 whitenoise mix fade t 0 0.16 0.12 highpass 300 gain -n -8
# Meteor hit: a deep boom, a crackle of brown noise falling away.
sox -n -r 22050 -c 1 -C 64 "$fx/meteor_hit.mp3" \
    synth 0.9 brownnoise synth 0.9 sine mix 55 fade t 0 0.9 0.8 lowpass 900 reverb 40 gain -n -4
