#!/usr/bin/env bash
# A save that the plugin finishes while the app quits is in the install record: the next launch, on the same data
# folder, shows the add-on installed.
set -eu
app=$1 assets=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
folders=(--assets "$assets" --data-dir "$dir/data" --public-dir "$dir/public" --prefs "$dir/prefs.json")
"$app" --headless "${folders[@]}" --script "$here/save_at_quit.script"
"$app" --headless "${folders[@]}" --script "$here/installed_after_quit.script"
