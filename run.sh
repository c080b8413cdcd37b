#!/usr/bin/env bash
# Builds the app and runs it. Until the screens exist this is a headless walk through the windows manager that
# prints each step.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target modshelf
echo "== a headless walk through the windows manager"
./build/modshelf --headless --script tests/scenarios/windows_walk.script
