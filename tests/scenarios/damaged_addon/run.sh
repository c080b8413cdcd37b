#!/usr/bin/env bash
# The shipped assets with the first add-on replaced by a damaged one: neither way of installing hands it over.
set -eu
app=$1 assets=$2 fixtures=$3
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$assets" "$dir/assets"
rm -f "$dir/assets/addons/01_Dragons.mcaddon"
cp "$fixtures/bad_uuid.mcaddon" "$dir/assets/addons/01_Dragons.mcaddon"
"$app" --headless --assets "$dir/assets" --data-dir "$dir/data" --public-dir "$dir/public" --script "$here/install.script"
