#!/usr/bin/env bash
# Runs the app on a broken assets tree; passes when it exits with status 2 and prints, as its only line on
# standard error, the text of expected.txt (with ASSETS standing for the tree's path).
set -u
binary=$1 case=$2
expected=$(sed "s|ASSETS|$case|g" "$case/expected.txt")
actual=$("$binary" --headless --script /dev/null --assets "$case" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 2 ]; then
  echo "exit status $status, expected 2; stderr: $actual"
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  printf 'expected: %s\nactual:   %s\n' "$expected" "$actual"
  exit 1
fi
