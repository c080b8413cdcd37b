#!/usr/bin/env bash
# Builds the app and runs it: in a window when there is a display; without one, a headless walk through the launch,
# the menu, each menu button and back, and the two popups, saving a screenshot of each step.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure_packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target modshelf
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/modshelf
fi
shots="$PWD/build/screenshots"
rm -rf "$shots" && mkdir -p "$shots"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
echo "== no display: a headless walk through the app"
(cd "$shots" && "$OLDPWD/build/modshelf" --headless --script "$OLDPWD/scripts/walk.script" --assets "$OLDPWD/assets" \
  --data-dir "$run/data" --prefs "$run/prefs.json" --public-dir "$run/public")
echo "== done; the screenshots of each step are in $shots"
