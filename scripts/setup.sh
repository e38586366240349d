#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing: `scripts/setup.sh play` only
# what building and playing the game take (the compilers and SDL2's libraries); with no argument
# everything the tests and CI take as well: the JNI, fuzzing and formatting tools, a virtual display
# for the window tests, and the arm64 packages of the 64-bit ARM cross build (the arm64 preset),
# whose programs run under qemu-user.
set -euo pipefail
PLAY_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
               nlohmann-json3-dev libpugixml-dev libmp3lame-dev android-libnativehelper-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev default-jdk-headless clang clang-format xvfb
               xauth)
# Without their recommends, which would bring in arm64 programs of no use here. SDL_mixer's arm64
# package co-installs with the machine's own only when its JACK packages are named.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64
                libjack-dev:arm64 libjack0:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libpugixml-dev:arm64
                openjdk-17-jdk-headless:arm64)
case "${1:-all}" in
play) PACKAGES=("${PLAY_PACKAGES[@]}"); ARM64=() ;;
all) PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"); ARM64=("${ARM64_PACKAGES[@]}") ;;
*) echo "usage: scripts/setup.sh [play]" >&2; exit 2 ;;
esac
missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
mapfile -t native < <(missing "${PACKAGES[@]}")
mapfile -t arm64 < <(missing "${ARM64[@]}")
[ ${#native[@]} -eq 0 ] && [ ${#arm64[@]} -eq 0 ] && exit 0
add_arch=()
if [ ${#arm64[@]} -gt 0 ]; then
    dpkg --print-foreign-architectures | grep -qx arm64 || add_arch=(dpkg --add-architecture arm64)
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    [ ${#add_arch[@]} -eq 0 ] || echo "  ${add_arch[*]}" >&2
    echo "  apt-get update" >&2
    [ ${#native[@]} -eq 0 ] || echo "  apt-get install -y ${native[*]}" >&2
    [ ${#arm64[@]} -eq 0 ] || echo "  apt-get install -y --no-install-recommends ${arm64[*]}" >&2
    exit 1
fi
echo "Installing: ${native[*]} ${arm64[*]}"
export DEBIAN_FRONTEND=noninteractive
[ ${#add_arch[@]} -eq 0 ] || "${add_arch[@]}"
apt-get update -qq
[ ${#native[@]} -eq 0 ] || apt-get install -y -qq "${native[@]}"
[ ${#arm64[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${arm64[@]}"
