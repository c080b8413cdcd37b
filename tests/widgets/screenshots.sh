#!/usr/bin/env bash
# --screenshots saves a picture after each script line that changed the screen, and only then.
set -eu
host=$1 assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
script="$dir/walk.script"
printf 'frames 1\nframes 1\ntap PlainButton\ntap Greeting\nframes 3\n' > "$script"
"$host" --headless --script "$script" --assets "$assets" --screenshots "$dir/shots" >/dev/null
# The first frame draws the scene; the next one and the button tap change nothing; the language changes a label.
shots=$(cd "$dir/shots" && ls)
expected=$'001-line1.png\n002-line4.png'
if [ "$shots" != "$expected" ]; then
  printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$shots"
  exit 1
fi
