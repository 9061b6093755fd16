#!/bin/sh
# Rebuilds the campaign map's sound effects in GameResources/Audio/Sound Effects with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio/Sound Effects"
mkdir -p "$root"

# A new level on the map: three rising bell notes (E5 G#5 B5), each a soft sine with a quick
# decay, 0.6 s in all with a little reverb.
sox -n -r 22050 -c 1 -C 64 "$root/new_level.mp3" \
    synth 0.6 sine 659.25 sine 830.61 sine 987.77 remix - \
    fade q 0.01 0.6 0.45 gain -n -8 reverb 30 gain -n -5
