#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz) and runs one of them:
#   scripts/fuzz.sh TARGET [SECONDS]    TARGET: fuzz_particle_plist fuzz_skeleton fuzz_settings fuzz_script fuzz_image
# The corpus grows in build/fuzz/corpus/TARGET, seeded from tests/fuzz/corpus/TARGET; crashing
# inputs land in build/fuzz/crashes/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-180}
if [ ! -f build/fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DFUZZ=ON >/dev/null
fi
cmake --build build/fuzz --target "$target"
mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
# The generated assets are seeds as well: particle files, each skeleton with its atlas, and the
# JPEG and a few small PNGs.
seeds="build/fuzz/corpus/$target"
case "$target" in
    fuzz_particle_plist) cp -n build/fuzz/assets/*.plist "$seeds/" 2>/dev/null || true ;;
    fuzz_image) find build/fuzz/assets \( -name '*.jpg' -o -name '*.png' -size -3k \) -exec cp -n {} "$seeds/" \; 2>/dev/null || true ;;
    fuzz_skeleton)
        for j in build/fuzz/assets/*.json; do
            a="${j%.json}.atlas"
            [ -f "$a" ] && [ ! -f "$seeds/$(basename "$j")" ] && { cat "$j"; printf '\0'; cat "$a"; } > "$seeds/$(basename "$j")"
        done ;;
esac
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
dict=()
[ -f "tests/fuzz/dict/$target.dict" ] && dict=(-dict="tests/fuzz/dict/$target.dict")
exec "build/fuzz/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/crashes/$target/" "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target"
