#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
# Sourced by ./run, ./test and ./bench.
ww_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    libbox2d-dev libpugixml-dev libsdl2-dev libsdl2-mixer-dev libstb-dev nlohmann-json3-dev
    libplist-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libepoxy-dev libcairo2-dev python3-cairo python3-pil fonts-dejavu-core sox
    xvfb xauth libgl1-mesa-dri clang-format)

ww_install_missing() {
    local missing=()
    for p in "${ww_packages[@]}" "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

# ww_configure BUILD_DIR BUILD_TYPE [extra cmake args]
ww_configure() {
    local dir=$1 type=$2
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$WW_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" || return 1
    fi
}

# WW_JOBS overrides the number of parallel build and test jobs (default: one per core).
ww_jobs() {
    if [ -n "${WW_JOBS:-}" ]; then
        echo "$WW_JOBS"
        return
    fi
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}
