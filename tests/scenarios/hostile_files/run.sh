#!/usr/bin/env bash
# The app's own files and the automation's inputs in shapes that a file should not have: a folder, a named pipe, a
# link to /dev/zero, a file far too large, a path that cannot be looked at. Each run must end within its bound (a
# hang fails) with the status and the one line of standard error its case names; the data files are set aside
# with a message in the log and the run goes on.
set -u
app=$(realpath "$1") assets=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# make_shape PATH folder|fifo|zero|oversize
make_shape() {
  mkdir -p "$(dirname "$1")"
  case $2 in
    folder) mkdir "$1" ;;
    fifo) mkfifo "$1" ;;
    zero) ln -s /dev/zero "$1" ;;
    oversize) printf '{' >"$1" && truncate -s 2M "$1" ;;
  esac
}

kind() {
  case $1 in
    folder) echo "it is a folder, not a regular file" ;;
    fifo) echo "it is a named pipe, not a regular file" ;;
    zero) echo "it is a device, not a regular file" ;;
    oversize) echo "it is larger than 1048576 bytes" ;;
  esac
}

# expect NAME STATUS STDERR ARGS...: one run in a fresh folder $run (the arguments may name it); STDERR is the
# whole of standard error, empty for none.
expect() {
  local name=$1 status=$2 line=$3
  shift 3
  local err
  err=$(timeout 60 "$app" --headless --assets "$assets" --data-dir "$run/data" \
    --public-dir "$run/public" "$@" 2>&1 >"$run/stdout")
  local got=$?
  if [ "$got" -ne "$status" ] || [ "$err" != "$line" ]; then
    printf '%s: status %s (expected %s)\n  stderr:   %s\n  expected: %s\n' "$name" "$got" "$status" "$err" "$line"
    failures=$((failures + 1))
  fi
}

fresh() {
  run="$dir/$1"
  mkdir -p "$run"
  printf 'frames 1\n' >"$run/frame.script"
}

# Before the scene is loaded, and alike for every shape: the device profile ends start-up.
for shape in folder fifo zero oversize; do
  fresh "device-$shape"
  make_shape "$run/device.json" "$shape"
  expect "device profile, $shape" 2 \
    "modshelf: $run/device.json: (top): expected a readable file of at most 1048576 bytes; $(kind "$shape")" \
    --device "$run/device.json" --prefs "$run/prefs.json" --script "$run/frame.script"
done

# The preferences: moved aside, the run goes on with defaults.
for shape in folder fifo zero oversize; do
  fresh "prefs-$shape"
  make_shape "$run/prefs.json" "$shape"
  printf 'frames 1\nexpect log [error] The preferences file %s could not be read (%s); it was moved aside to %s\n' \
    "$run/prefs.json" "$(kind "$shape")" "$run/prefs.json.corrupt" >"$run/prefs.script"
  expect "preferences, $shape" 0 "" --prefs "$run/prefs.json" --script "$run/prefs.script"
done

# The record of installed add-ons, read when the mods list first shows: left unread, nothing shown as installed.
for shape in folder fifo zero oversize; do
  fresh "record-$shape"
  make_shape "$run/data/installed_addons.json" "$shape"
  cat >"$run/record.script" <<SCRIPT
wait 1
frames 1
wait 5.1
tap Consent/RejectAllButton
tap MainMenu/ModsButton
expect log [warning] The record of installed add-ons $run/data/installed_addons.json is damaged ($(kind "$shape"))
SCRIPT
  expect "installed add-ons, $shape" 0 "" --prefs "$run/prefs.json" --script "$run/record.script"
done

# The script itself: never read when it is no small regular file.
for shape in folder fifo zero oversize; do
  fresh "script-$shape"
  make_shape "$run/s.script" "$shape"
  expect "script, $shape" 2 "$run/s.script: cannot read the script: $(kind "$shape")" \
    --prefs "$run/prefs.json" --script "$run/s.script"
done

# A screenshots folder that is a file, or one where nothing can be written (root may write in a folder of mode
# 555, but not in /proc).
fresh screenshots-file
touch "$run/shots"
expect "screenshots folder, a file" 2 "modshelf: cannot use the screenshots folder $run/shots: Not a directory" \
  --prefs "$run/prefs.json" --script "$run/frame.script" --screenshots "$run/shots"
fresh screenshots-unwritable
if [ "$(id -u)" -eq 0 ]; then
  shots=/proc cause="No such file or directory"
else
  shots="$run/shots" cause="Permission denied"
  mkdir -m 555 "$shots"
fi
expect "screenshots folder, unwritable" 2 \
  "modshelf: cannot use the screenshots folder $shots: nothing can be written in it ($cause)" \
  --prefs "$run/prefs.json" --script "$run/frame.script" --screenshots "$shots"

# expect file on a path that cannot be looked at: a failed check, never an abort.
fresh expect-file
ln -s loop "$run/loop"
long=$(printf 'x%.0s' $(seq 300))
printf 'frames 1\nexpect file %s exists\n' "$run/loop" >"$run/loop.script"
printf 'frames 1\nexpect file %s missing\n' "$run/$long" >"$run/long.script"
expect "expect file, a link loop" 1 \
  "$run/loop.script:2: expect file failed: $run/loop cannot be looked at: Too many levels of symbolic links" \
  --prefs "$run/prefs.json" --script "$run/loop.script"
expect "expect file, a name too long" 1 \
  "$run/long.script:2: expect file failed: $run/$long cannot be looked at: File name too long" \
  --prefs "$run/prefs.json" --script "$run/long.script"
if [ "$(id -u)" -ne 0 ]; then
  mkdir -m 000 "$run/closed"
  printf 'frames 1\nexpect file %s missing\n' "$run/closed/x" >"$run/closed.script"
  expect "expect file, a folder without access" 1 \
    "$run/closed.script:2: expect file failed: $run/closed/x cannot be looked at: Permission denied" \
    --prefs "$run/prefs.json" --script "$run/closed.script"
  chmod 700 "$run/closed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "every hostile file refused or set aside"
