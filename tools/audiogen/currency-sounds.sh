#!/bin/sh
# Rebuilds the currency screen's placeholder sound effects in GameResources/Audio with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio"
mkdir -p "$root/Sound Effects"
fx="$root/Sound Effects"

# Coin glint: two bright bell-like pings a fifth apart, the second a little later, 0.5 s.
sox -n -r 22050 -c 1 -C 64 "$fx/coin_glint.mp3" \
    synth 0.5 sine 2093 sine 3136 remix - fade q 0.002 0.5 0.45 \
    pad 0 0.05 reverb 20 gain -n -5
