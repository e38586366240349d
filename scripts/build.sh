#!/usr/bin/env bash
# Configures (once) and builds one preset incrementally: scripts/build.sh PRESET [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}; shift || true
extra=()
[ -n "${CI:-}" ] && extra+=(-DWERROR=ON)
if [ ! -f "build/$preset/build.ninja" ] || [ ${#extra[@]} -gt 0 ]; then
    cmake --preset "$preset" "${extra[@]}" >/dev/null
fi
if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
else
    cmake --build --preset "$preset"
fi
