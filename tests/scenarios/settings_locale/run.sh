#!/usr/bin/env bash
# Two launches on one preferences store: the language chosen on the settings page in the first is the second's.
set -eu
app=$1 assets=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$here/choose.script"
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$here/restart.script"
