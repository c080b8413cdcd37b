#!/usr/bin/env bash
# A window under Xvfb, its language and sound changed by clicks, closed from outside (xdotool windowclose destroys
# it, as a desktop may): the run ends in order, with status 0, and the preferences hold the language. A second
# launch on the same data folder meanwhile brings the first window to the front and ends with status 0.
# Skips (status 77) where Xvfb or xdotool is missing.
set -eu
app=$1 assets=$2
here=$(dirname "$0")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (Debian: xvfb, xdotool)"; exit 77; }
done
dir=$(mktemp -d)
xvfb=
first=
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
device=(--assets "$assets" --device "$here/no_ads.json")

# The places to click, from a headless run of the same screens.
"$app" --headless "${device[@]}" --script "$here/places.script" | grep -E '^[A-Za-z]+/[A-Za-z]+ [0-9]+ [0-9]+$' \
  >"$dir/places"
at() { awk -v p="$1" '$1 == p { print $2, $3 }' "$dir/places"; }

# A display of its own: -displayfd tells the number it found free.
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$dir/display" ]; do sleep 0.1; done
export DISPLAY=:$(cat "$dir/display")
export XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config XDG_DOWNLOAD_DIR=$dir/public SDL_AUDIODRIVER=dummy
prefs=$dir/config/modshelf/prefs.json
mkdir -p "$(dirname "$prefs")"
# Consent is given already, so no page opens over the menu.
echo '{"IsAdmobNpa": "1", "IsUnityAdsConsent": "false"}' >"$prefs"
locale() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("locale", ""))' "$prefs"; }

"$app" "${device[@]}" >"$dir/log" 2>&1 &
first=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Modshelf$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$dir/log"; exit 1; }
click() { xdotool mousemove --window "$window" $(at "$1") click 1; }

# The menu shows once the loading screen is gone; a click on the loading screen, or on the settings page where the
# menu's button was, does nothing.
for _ in $(seq 30); do
  click MainMenu/SettingsButton
  sleep 0.3
  click Settings/NextButton
  sleep 1.5
  [ -n "$(locale)" ] && break
done
chosen=$(locale)
[ -n "$chosen" ] || { echo "the language never changed"; cat "$dir/log"; exit 1; }
click Settings/SoundButton
sleep 0.5

if ! "$app" "${device[@]}" >"$dir/second" 2>&1; then
  echo "the second launch failed:"
  cat "$dir/second"
  exit 1
fi
grep -q "brought to the front" "$dir/second" || { echo "the second launch did not show the first"; exit 1; }
grep -q "A second launch on this data folder brought the window to the front" "$dir/log" ||
  { echo "the first window was not brought to the front"; cat "$dir/log"; exit 1; }

xdotool windowclose "$window"
status=0
wait "$first" || status=$?
first=
[ "$status" -eq 0 ] || { echo "the closed window's run ended with status $status"; cat "$dir/log"; exit 1; }
python3 - "$prefs" "$chosen" <<'PY'
import json, sys
stored = json.load(open(sys.argv[1]))
assert stored.get("locale") == sys.argv[2], stored
assert stored.get("soundLv") == 1, stored
assert stored.get("soundOn") == "false", stored
assert stored.get("IsAdmobNpa") == "1", stored
print("closed in order: locale %s, soundLv %s, soundOn %s" % (stored["locale"], stored["soundLv"], stored["soundOn"]))
PY
