#!/usr/bin/env bash
# A window under Xvfb with a real window manager (openbox), a consent choice stored and app-open ads that fill: focus
# moving to another window and back shows no app-open ad; minimising the window and restoring it does.
# Skips (status 77) where Xvfb, xdotool, openbox or xmessage is missing.
set -eu
app=$1 assets=$2
here=$(dirname "$0")
for tool in Xvfb xdotool openbox xmessage xprop; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: $tool is not installed (Debian: xvfb, xdotool, openbox, x11-utils)"; exit 77; }
done
dir=$(mktemp -d)
pids=()
cleanup() {
  # The app first, the display last.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT

exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
while [ ! -s "$dir/display" ]; do sleep 0.1; done
export DISPLAY=:$(cat "$dir/display")
openbox >/dev/null 2>&1 &
pids+=($!)
# The manager is up once it lists what it supports on the root, window activation among it (it names its check
# window a little before that list, and xdotool refuses to activate until it is there).
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW' && break
  sleep 0.1
done

export XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config XDG_DOWNLOAD_DIR=$dir/public SDL_AUDIODRIVER=dummy
mkdir -p "$dir/config/modshelf"
echo '{"IsAdmobNpa": "1", "IsUnityAdsConsent": "false"}' >"$dir/config/modshelf/prefs.json"
"$app" --assets "$assets" --device "$here/app_open_only.json" >"$dir/log" 2>&1 &
pids+=($!)

fail() { echo "$1"; cat "$dir/log"; exit 1; }
# Waits up to 30 s (a loaded machine's test run) for the log to hold TEXT at least COUNT times.
await() {
  for _ in $(seq 300); do
    [ "$(grep -cF "$1" "$dir/log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "the log never held \"$1\" $2 times"
}
# The id of the first window named NAME (a regular expression), waiting up to 30 s for one.
window_named() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
window=$(window_named '^Modshelf$') || fail "no window appeared"

# The launch's app-open ad; the back key closes it and the next one loads.
await "Showing app open ad." 1
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Escape
await "App open ad loaded with response" 2

xmessage -geometry 200x100+0+0 elsewhere &
pids+=($!)
other=$(window_named '^xmessage$') || fail "no other window appeared"
xdotool windowactivate --sync "$other"
[ "$(xdotool getactivewindow)" = "$other" ] || fail "the other window never took the focus"
sleep 0.5
xdotool windowactivate --sync "$window"
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the app's window never took the focus back"
sleep 1
grep -qF "App State changed" "$dir/log" && fail "focus moving away and back was taken for a move to the background"
[ "$(grep -cF "Showing app open ad." "$dir/log")" -eq 1 ] || fail "focus moving away and back showed an app-open ad"

xdotool windowminimize --sync "$window"
await "App State changed to : Background" 1
xdotool windowactivate --sync "$window"
await "App State changed to : Foreground" 1
await "Showing app open ad." 2
echo "focus away and back: no ad; minimised and restored: the app-open ad"
