#!/usr/bin/env bash
# Two headless runs on one data folder: the second refuses with one line naming the lock and status 2, and the first,
# ended by SIGTERM, ends in order with status 143. (A background job of a script ignores SIGINT, and so does the app.)
set -eu
app=$1 assets=$2
here=$(dirname "$0")
dir=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$dir"' EXIT
options=(--headless --assets "$assets" --data-dir "$dir/data" --script "$here/held.script")
"$app" "${options[@]}" >"$dir/first" 2>&1 &
first=$!
lock=$dir/data/.modshelf.lock
# Held once flock(1) can no longer take it.
until [ -e "$lock" ] && ! flock -n "$lock" true; do sleep 0.05; done
status=0
"$app" "${options[@]}" >"$dir/second" 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "the second run ended with status $status"; cat "$dir/second"; exit 1; }
grep -qx "modshelf: the data folder .* is in use by another run of Modshelf, which holds its lock $lock" "$dir/second" ||
  { echo "the refusal does not name the lock:"; cat "$dir/second"; exit 1; }
[ "$(wc -l <"$dir/second")" -eq 1 ] || { echo "the refusal is not one line:"; cat "$dir/second"; exit 1; }
kill -TERM "$first"
status=0
wait "$first" || status=$?
first=
[ "$status" -eq 143 ] || { echo "the first run ended with status $status"; cat "$dir/first"; exit 1; }
grep -q "stopped by signal 15" "$dir/first" || { echo "the first run did not say why it stopped"; exit 1; }
echo "refused with: $(cat "$dir/second")"
