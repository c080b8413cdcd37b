#!/usr/bin/env bash
# run.sh ADDON_FOLDER: the community diagnoser over every add-on there; skips (77) without Node.js.
set -euo pipefail
if ! command -v node >/dev/null; then
  echo "SKIP: Node.js is not installed (Debian: nodejs, npm; .ci/run installs them and the diagnoser)"
  exit 77
fi
exec node "$(dirname "$0")/diagnose_packs.js" "$1"
