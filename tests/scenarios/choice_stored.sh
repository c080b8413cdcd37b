#!/usr/bin/env bash
# One launch on a preferences store that holds a consent choice already, as every launch after the first does: the
# app-open ad loads and shows only then. Usage: choice_stored.sh APP ASSETS SCRIPT
set -eu
app=$1 assets=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '{"IsAdmobNpa": "1", "IsUnityAdsConsent": "false"}\n' >"$dir/prefs.json"
"$app" --headless --assets "$assets" --prefs "$dir/prefs.json" --script "$script"
