#!/bin/sh
# Regenerates the game's three bitmap fonts into GameResources/Fonts/.
# Usage: tools/fontgen/build-fonts.sh [build-dir]   (default build dir: build/fontgen)
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build/fontgen}
DEJAVU=/usr/share/fonts/truetype/dejavu
OUT=$ROOT/GameResources/Fonts

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target fontgen -j "${WW_JOBS:-3}"
FONTGEN=$BUILD/tools/fontgen/fontgen

# Body text at twice the design size (20 points -> 40 pixels): dark ink and a white variant.
"$FONTGEN" --font "$DEJAVU/DejaVuSerif.ttf" --size 40 --color 3B2A1C --out "$OUT/MinionBM"
# The white variant draws "~", "\", "@" and "*" as icons (health, wall, fire rate, damage).
"$FONTGEN" --font "$DEJAVU/DejaVuSerif.ttf" --size 40 --color FFFFFF --icons "$DEJAVU/DejaVuSans.ttf" \
    --out "$OUT/MinionBM_White"
# Titles: bold, white with a dark outline (the game loads the page as grey + alpha).
"$FONTGEN" --font "$DEJAVU/DejaVuSerif-Bold.ttf" --size 52 --color FFFFFF --outline 3 --outline-color 1E1E1E \
    --out "$OUT/TItlesFont"
