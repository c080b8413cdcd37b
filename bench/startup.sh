#!/usr/bin/env bash
# Builds modshelf and the bare SDL program in Release and prints start-up time to the first frame and peak memory
# with the main menu shown, beside the bare program's figures from the same run.
# Usage: bench/startup.sh [LAUNCHES]   (30 by default; BENCH_BUILD_DIR picks another build folder than build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMODSHELF_BENCH=ON -DMODSHELF_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target modshelf bare_sdl_present
exec python3 bench/startup/measure.py "$build/modshelf" "$build/bench/bare_sdl_present" assets "$@"
