#!/usr/bin/env bash
# The app against an online catalogue on loopback, as a publisher serves one: a key pair made for the run, a
# catalogue folder built and signed by modshelf-publish from shipped add-ons and the sheets in SHEETS, nginx serving
# it, and a device profile naming its index and public key. FIRST runs against the server; SECOND, when given,
# runs after nginx is stopped on the same data, preferences and public folders (the offline restart).
# In the scripts, @CATALOGUE_URL@ stands for the index's address and @CATALOGUE_ROOT@ for the served folder.
# Skips with status 77, saying why, when nginx, minisign or python3 is missing.
# Usage: run.sh APP ASSETS PUBLISH SHEETS FIRST.script [SECOND.script]
set -eu
app=$1 assets=$2 publish=$3 sheets=$4 first=$5 second=${6:-}

nginx=/usr/sbin/nginx
[ -x "$nginx" ] || nginx=$(command -v nginx || true)
for need in "nginx:$nginx" "minisign:$(command -v minisign || true)" "python3:$(command -v python3 || true)"; do
  if [ -z "${need#*:}" ]; then
    echo "skipped: ${need%%:*} is not installed (Debian: ${need%%:*})"
    exit 77
  fi
done

dir=$(mktemp -d)
nginx_pid=
stop_nginx() {
  if [ -n "$nginx_pid" ]; then
    kill "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=
  fi
}
trap 'stop_nginx; rm -rf "$dir"' EXIT
mkdir -p "$dir/keys" "$dir/in" "$dir/served" "$dir/nginx/temp" "$dir/data" "$dir/public"

minisign -G -W -p "$dir/keys/catalogue.pub" -s "$dir/keys/catalogue.key" >/dev/null
public_key=$(sed -n 2p "$dir/keys/catalogue.pub")

# Each sheet NAME.txt beside the shipped add-on NAME.mcaddon and the screenshots it lists.
for sheet in "$sheets"/*.txt; do
  name=$(basename "$sheet" .txt)
  cp "$sheet" "$assets/addons/$name.mcaddon" "$dir/in/"
  for shot in $(sed -n 's/^screenshots://p' "$sheet" | tr ',' ' '); do
    cp "$assets/images/mods/$shot" "$dir/in/"
  done
done
"$publish" --in "$dir/in" --out "$dir/served" --sequence 1 --sign "$dir/keys/catalogue.key" >/dev/null

# A port can be taken between its choice and nginx's bind: a few tries with fresh ports.
start_nginx() {
  for _ in 1 2 3 4 5; do
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    {
      # As root nginx would hand its work to "nobody", who cannot read a private temporary folder.
      [ "$(id -u)" -eq 0 ] && echo "user root;"
      cat <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $dir/nginx/nginx.pid;
error_log $dir/nginx/error.log warn;
events { worker_connections 64; }
http {
  access_log $dir/nginx/access.log;
  client_body_temp_path $dir/nginx/temp/body;
  proxy_temp_path $dir/nginx/temp/proxy;
  fastcgi_temp_path $dir/nginx/temp/fastcgi;
  uwsgi_temp_path $dir/nginx/temp/uwsgi;
  scgi_temp_path $dir/nginx/temp/scgi;
  types { application/json json; image/png png; }
  default_type application/octet-stream;
  sendfile on;
  etag on;
  gzip on;
  gzip_types application/json;
  server {
    listen 127.0.0.1:$port;
    root $dir/served;
    location = /index.json         { gzip_static on; add_header Cache-Control "no-cache"; }
    location = /index.json.minisig { add_header Cache-Control "no-cache"; }
  }
}
CONF
    } >"$dir/nginx/nginx.conf"
    "$nginx" -p "$dir/nginx/" -e "$dir/nginx/error.log" -c "$dir/nginx/nginx.conf" </dev/null >>"$dir/nginx/output.log" 2>&1 &
    nginx_pid=$!
    # Ready once it accepts; gone if it could not bind.
    if python3 - "$port" "$nginx_pid" <<'PY'
import os, socket, sys, time
port, pid = int(sys.argv[1]), int(sys.argv[2])
for _ in range(500):
    try:
        os.kill(pid, 0)
    except OSError:
        sys.exit(1)
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.01)
sys.exit(1)
PY
    then
      return 0
    fi
    stop_nginx
  done
  echo "nginx would not start:" >&2
  cat "$dir/nginx/error.log" "$dir/nginx/output.log" >&2 2>/dev/null || true
  exit 1
}
start_nginx
url="http://127.0.0.1:$port/index.json"

cat >"$dir/device.json" <<JSON
{
  "screen": { "width": 540, "height": 960, "safeArea": [0, 0, 540, 960] },
  "catalogue": { "url": "$url", "publicKey": "$public_key" }
}
JSON

# The address goes on the command line too once the app takes it there; until then the profile alone names it.
catalogue_option=()
if "$app" --help 2>&1 | grep -q -- '--catalogue'; then
  catalogue_option=(--catalogue "$url")
fi

run() {
  sed -e "s|@CATALOGUE_URL@|$url|g" -e "s|@CATALOGUE_ROOT@|$dir/served|g" "$1" >"$dir/script"
  "$app" --headless --script "$dir/script" --assets "$assets" --device "$dir/device.json" \
    ${catalogue_option[@]+"${catalogue_option[@]}"} --data-dir "$dir/data" --prefs "$dir/prefs.json" \
    --public-dir "$dir/public"
}

run "$first"
if [ -n "$second" ]; then
  stop_nginx
  run "$second"
fi
