#!/usr/bin/env bash
# A launch with German stored as the language: the message page's text comes from the German table.
set -eu
app=$1 assets=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '{\n  "locale": "de"\n}\n' >"$dir/prefs.json"
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --data-dir "$dir/data" --public-dir "$dir/public" \
  --script "$here/german.script"
