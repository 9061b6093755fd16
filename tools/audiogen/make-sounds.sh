#!/bin/sh
# Rebuilds the placeholder music and sound effects in GameResources/Audio with sox
# (needs MP3 write support: Debian's libsox-fmt-mp3).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)/GameResources/Audio"
mkdir -p "$root/Music" "$root/Sound Effects"

# Menu music: a soft C major chord (C4 E4 G4 C5) that swells in and fades out over 6 s, with a
# slow tremolo and some reverb so it loops without a hard edge. Mono, 22.05 kHz, 48 kbit/s.
sox -n -r 22050 -c 1 -C 48 "$root/Music/menu.mp3" \
    synth 6 sine 261.63 sine 329.63 sine 392.00 sine 523.25 remix - \
    tremolo 0.5 30 reverb 40 fade q 1.5 6 1.5 gain -n -6

# Button: a 60 ms click, a short pluck of a high square-ish tone dropping in pitch.
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/button.mp3" \
    synth 0.06 square 1800-900 gain -6 lowpass 4000 fade t 0 0.06 0.05 gain -n -3

# Monster death: a low groan, a falling brown-noise growl through a lowpass, 0.7 s.
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/zombie_death.mp3" \
    synth 0.7 brownnoise synth 0.7 sine amod 140-60 lowpass 900 fade q 0.02 0.7 0.3 gain -n -4

# A body hitting the ground: a short thud (pinknoise burst, heavily lowpassed), 0.35 s.
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/zombie_fall.mp3" \
    synth 0.35 pinknoise lowpass 300 fade q 0.005 0.35 0.25 gain -n -3

# Spending money: two bright coin pings a fifth apart, 0.3 s.
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/spend_money.mp3" \
    synth 0.3 sine 1760 sine 2637 remix - fade q 0.002 0.3 0.25 gain -n -5

# Teleport: a 0.35 s shimmer, a rising sine sweep under a tremolo, fading at both ends.
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/teleport.mp3" \
    synth 0.35 sine 500-2400 sine 750-3600 remix - tremolo 28 70 fade q 0.04 0.35 0.15 gain -n -4

# Battle music: four default tunes (minor chords with a low drone and a steady pulse, 8 s loops)
# and the cave's own darker tune. Each is a chord, a tremolo for the pulse and some reverb.
battle() {  # file, tremolo speed (Hz), then the chord frequencies
    file=$1 speed=$2
    shift 2
    voices=""
    for f in "$@"; do voices="$voices sine $f"; done
    # shellcheck disable=SC2086
    sox -n -r 22050 -c 1 -C 48 "$root/Music/$file" \
        synth 8 $voices remix - tremolo "$speed" 60 reverb 30 fade q 1 8 1 gain -n -6
}
battle default_battle.mp3 2 110.00 220.00 261.63 329.63
battle default_battle1.mp3 2.5 98.00 196.00 233.08 293.66
battle default_battle2.mp3 3 87.31 174.61 207.65 261.63
battle default_battle3.mp3 2 123.47 246.94 293.66 369.99
battle cave_battle.mp3 1.5 73.42 146.83 174.61 220.00

# Treasures dialog: a 0.6 s shimmer of three rising bell tones (the chests appear).
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/chest_dialog.mp3" \
    synth 0.6 sine 880-1320 sine 1100-1650 sine 1320-1980 remix - tremolo 12 40 fade q 0.02 0.6 0.35 gain -n -5
# A chest opening: a wooden creak (a falling sawtooth through a bandpass), then a bright chime; 0.8 s.
sox -n -r 22050 -c 1 -C 64 "$root/Sound Effects/open_chest.mp3" \
    synth 0.8 sawtooth 220-120 sine 1568 remix - bandpass 900 600 fade q 0.01 0.8 0.4 gain -n -4
