#!/usr/bin/env bash
# The shipped assets with the first add-on replaced by a damaged one: neither way of installing hands it over. The
# first fixture's run checks the texts in detail; every other damaged fixture (all but sound_*) is refused too.
set -eu
app=$1 assets=$2 fixtures=$3
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$assets" "$dir/assets"
run() {
  rm -rf "$dir/data" "$dir/public" "$dir/prefs.json"
  cp "$1" "$dir/assets/addons/01_Dragons.mcaddon"
  "$app" --headless --assets "$dir/assets" --data-dir "$dir/data" --public-dir "$dir/public" --prefs "$dir/prefs.json" \
    --script "$2"
}
run "$fixtures/bad_uuid.mcaddon" "$here/install.script"
count=0
for fixture in "$fixtures"/*.mcaddon; do
  case $(basename "$fixture") in sound_*) continue ;; esac
  if ! run "$fixture" "$here/refuse.script" >"$dir/log" 2>&1; then
    echo "$(basename "$fixture") was not refused:"
    cat "$dir/log"
    exit 1
  fi
  count=$((count + 1))
done
echo "$count damaged add-ons refused both ways"
