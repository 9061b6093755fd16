#!/bin/sh
# Rebuilds the inventory screen's placeholder sound effects in GameResources/Audio with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio"
mkdir -p "$root/Sound Effects"
fx="$root/Sound Effects"

# Wear item: a short leather-and-buckle rustle (filtered noise) closed by a low metal click, 0.35 s.
sox -n -r 22050 -c 1 -C 64 "$fx/wear_item.mp3" \
    synth 0.35 brownnoise synth 0.35 sine amod 18 \
    bandpass 900 1.2q fade q 0.01 0.35 0.15 \
    pad 0 0.03 gain -n -6
