#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing: the machine's own, and the
# arm64 ones of the 64-bit ARM cross build (the arm64 preset), whose programs run under qemu-user.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libpugixml-dev default-jdk-headless
          libmp3lame-dev clang android-libnativehelper-dev libtweeny-dev clang-format)
# Without their recommends, which would bring in arm64 programs of no use here. SDL_mixer's arm64
# package co-installs with the machine's own only when its JACK packages are named.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64
                libjack-dev:arm64 libjack0:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libpugixml-dev:arm64
                openjdk-17-jdk-headless:arm64)
missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
mapfile -t native < <(missing "${PACKAGES[@]}")
mapfile -t arm64 < <(missing "${ARM64_PACKAGES[@]}")
[ ${#native[@]} -eq 0 ] && [ ${#arm64[@]} -eq 0 ] && exit 0
add_arch=()
dpkg --print-foreign-architectures | grep -qx arm64 || add_arch=(dpkg --add-architecture arm64)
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
