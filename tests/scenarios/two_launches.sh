#!/usr/bin/env bash
# Two launches on one preferences store, each running its script: what the first stores, the second finds.
# Usage: two_launches.sh APP ASSETS FIRST.script SECOND.script
set -eu
app=$1 assets=$2 first=$3 second=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$first"
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$second"
