#!/usr/bin/env bash
# Every sound fixture (tests/fixtures/addons/sound_*), each in place of the first add-on of the shipped assets, is
# installed both ways by taps; the one whose behaviour pack needs a pack shipped apart also tells the user so.
set -eu
app=$1 assets=$2 fixtures=$3
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$assets" "$dir/assets"
count=0
for fixture in "$fixtures"/sound_*.mcaddon; do
  name=$(basename "$fixture")
  cp "$fixture" "$dir/assets/addons/01_Dragons.mcaddon"
  case $name in
    sound_missing_dependency.mcaddon) script="$here/also_needs.script" ;;
    *) script="$here/install.script" ;;
  esac
  rm -rf "$dir/data" "$dir/public" "$dir/prefs.json"
  if ! "$app" --headless --assets "$dir/assets" --data-dir "$dir/data" --public-dir "$dir/public" \
      --prefs "$dir/prefs.json" --script "$script" >"$dir/log" 2>&1; then
    echo "$name did not install:"
    cat "$dir/log"
    exit 1
  fi
  count=$((count + 1))
done
[ "$count" -ge 14 ] || { echo "only $count sound fixtures found under $fixtures"; exit 1; }
echo "$count add-ons installed both ways"
