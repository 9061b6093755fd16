#!/bin/sh
# Rebuilds the battle's placeholder sound effects (its tunes are made by make-sounds.sh) in GameResources/Audio with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio"
mkdir -p "$root/Sound Effects"
fx="$root/Sound Effects"

# Win: a rising major arpeggio; lose: a falling minor one.
sox -n -r 22050 -c 1 -C 64 "$fx/win.mp3" \
    synth 0.18 sine 523.25 : synth 0.18 sine 659.25 : synth 0.18 sine 783.99 : synth 0.5 sine 1046.5 \
    fade t 0 0 0.3 reverb 30 gain -n -4
sox -n -r 22050 -c 1 -C 64 "$fx/lose.mp3" \
    synth 0.25 triangle 392.00 : synth 0.25 triangle 311.13 : synth 0.25 triangle 261.63 : synth 0.7 triangle 196.00 \
    fade t 0 0 0.4 reverb 30 gain -n -4

# Dialogs: a soft whoosh of filtered noise.
sox -n -r 22050 -c 1 -C 64 "$fx/dialog.mp3" \
    synth 0.25 pinknoise fade t 0.05 0.25 0.15 bandpass 1200 600 gain -n -8

# Wall repair: the dialog opens with a low stone rumble and a chime; each rune rings; the repaired
# wall sounds a bright chord.
sox -n -r 22050 -c 1 -C 64 "$fx/wall_repair_dialog.mp3" \
    synth 0.6 brownnoise synth 0.6 sine mix 880 fade t 0 0.6 0.4 gain -n -6
sox -n -r 22050 -c 1 -C 64 "$fx/rune.mp3" \
    synth 0.3 sine 1318.5 sine 1975.5 remix - fade t 0 0.3 0.25 gain -n -6
sox -n -r 22050 -c 1 -C 64 "$fx/wall_repaired.mp3" \
    synth 0.8 sine 523.25 sine 659.25 sine 783.99 remix - fade t 0 0.8 0.6 reverb 40 gain -n -5
