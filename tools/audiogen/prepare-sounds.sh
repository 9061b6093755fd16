#!/bin/sh
# Rebuilds the battle preparation's placeholder sound effect in GameResources/Audio with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio"
mkdir -p "$root/Sound Effects"
fx="$root/Sound Effects"

# Hero select: a short rising sword ring, a plucked fourth over a soft swell, 0.35 s.
sox -n -r 22050 -c 1 -C 64 "$fx/hero_select.mp3" \
    synth 0.35 pluck 440 pluck 587 remix - fade q 0.005 0.35 0.25 \
    reverb 15 gain -n -6
