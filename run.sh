#!/usr/bin/env bash
# Builds the app and runs it. Until the screens exist this is a headless walk that prints each step: through the
# windows manager, then both ways of installing an add-on (the saved copy lands in a temporary public folder).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target modshelf widget_host
echo "== a headless walk through the windows manager"
./build/modshelf --headless --script tests/scenarios/windows_walk.script
echo "== installing an add-on, manually and automatically"
./build/modshelf --headless --script tests/scenarios/install_manual.script
./build/modshelf --headless --script tests/scenarios/install_auto.script
echo "== done; build/tests/widget_host --assets tests/widgets/basics/assets shows the UI toolkit in a window"
