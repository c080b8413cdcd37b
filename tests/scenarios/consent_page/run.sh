#!/usr/bin/env bash
# Two launches on one preferences store: what the consent page stores in the first, without an accept, holds in the
# second, where the page is opened again from the settings page.
set -eu
app=$1 assets=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$here/first_launch.script"
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$here/second_launch.script"
