#!/usr/bin/env bash
# The app against an online catalogue on loopback, as a publisher serves one: a key pair made for the run, a
# catalogue folder built and signed by modshelf-publish from shipped add-ons and the sheets in SHEETS, nginx serving
# it, and a device profile naming its index and public key. FIRST runs against the server; SECOND, when given,
# runs after nginx is stopped on the same data, preferences and public folders (the offline restart).
# In the scripts, @CATALOGUE_URL@ stands for the index's address, @CATALOGUE_ROOT@ for the served folder and @NAME@
# for each --set NAME=VALUE. The scripts run in a folder of their own, where `screenshot NAME.png` writes; with
# MODSHELF_SCENARIO_SHOTS set, that folder and nginx's access log are copied there at the end, to be looked at.
# --at PATH points the app at PATH/index.json on the server instead of /index.json. The server's folders:
#   faults/KIND/  the catalogue whose add-on files fail, until the script takes the screenshot fault-over.png (a
#                 publisher mending the server): KIND 500 answers HTTP 500, wrong a file of the promised size with
#                 other bytes, short the file's first half and then a closed connection; KIND offline sends every
#                 request on to a port nothing listens on (no network, as the app sees it) from the screenshot
#                 network-gone.png to network-back.png
# --served REGEX fails the test unless a line of nginx's access log ("GET /PATH HTTP/1.1" STATUS BYTES ...) matches.
# Skips with status 77, saying why, when nginx, minisign or python3 is missing.
# Usage: run.sh [--at PATH] [--set NAME=VALUE]... [--served REGEX]... APP ASSETS PUBLISH SHEETS FIRST [SECOND]
set -eu
at="" sets=() served=()
while [ $# -gt 0 ]; do
  case $1 in
    --at) at=$2/; shift 2 ;;
    --set) sets+=("$2"); shift 2 ;;
    --served) served+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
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
nginx_pid= short_pid=
stop_nginx() {
  if [ -n "$nginx_pid" ]; then
    kill "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=
  fi
}
stop_short() {
  if [ -n "$short_pid" ]; then
    kill "$short_pid" 2>/dev/null || true
    wait "$short_pid" 2>/dev/null || true
    short_pid=
  fi
}
keep_shots() {
  if [ -n "${MODSHELF_SCENARIO_SHOTS:-}" ]; then
    mkdir -p "$MODSHELF_SCENARIO_SHOTS"
    cp -r "$dir/shots/." "$dir/nginx/access.log" "$MODSHELF_SCENARIO_SHOTS/" 2>/dev/null || true
  fi
}
trap 'stop_nginx; stop_short; keep_shots; rm -rf "$dir"' EXIT
mkdir -p "$dir/keys" "$dir/in" "$dir/served" "$dir/wrong" "$dir/nginx/temp" "$dir/data" "$dir/public" "$dir/shots"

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

# The wrong files: each add-on's size, its first byte changed.
mkdir -p "$dir/wrong/addons"
for file in "$dir/served/addons"/*; do
  python3 - "$file" "$dir/wrong/addons/$(basename "$file")" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0] ^= 0xff
open(sys.argv[2], "wb").write(data)
PY
done

# Behind nginx for faults/short/: the first half of the file asked for, announced whole with nginx's own validators
# (so that the part may be taken up from nginx), then the connection closed.
python3 - "$dir/served" "$dir/short.port" <<'PY' &
import email.utils, http.server, os, sys
served, port_file = sys.argv[1], sys.argv[2]
class Short(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = os.path.join(served, self.path.split("/faults/short/", 1)[-1].split("?")[0])
        data = open(path, "rb").read()
        stat = os.stat(path)
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("ETag", '"%x-%x"' % (int(stat.st_mtime), stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(int(stat.st_mtime), usegmt=True))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.wfile.flush()
        self.close_connection = True
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Short)
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
PY
short_pid=$!
for _ in $(seq 500); do [ -e "$dir/short.port" ] && break; sleep 0.01; done
[ -e "$dir/short.port" ] || { echo "the cut-short server would not start" >&2; exit 1; }
short_port=$(cat "$dir/short.port")
# Bound, then closed: connecting to it is refused.
closed_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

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
    # Once the script has taken fault-over.png, the add-ons come as from the top.
    location ~ ^/faults/500/addons/ {
      if (-f $dir/shots/fault-over.png) { rewrite ^/faults/\w+/(.*)\$ /\$1 last; }
      return 500;
    }
    location ~ ^/faults/wrong/(addons/.*)\$ {
      if (-f $dir/shots/fault-over.png) { rewrite ^/faults/\w+/(.*)\$ /\$1 last; }
      alias $dir/wrong/\$1;
    }
    location ~ ^/faults/short/addons/ {
      if (-f $dir/shots/fault-over.png) { rewrite ^/faults/\w+/(.*)\$ /\$1 last; }
      proxy_pass http://127.0.0.1:$short_port;
    }
    location ~ ^/faults/offline/(.*)\$ {
      set \$gone "";
      if (-f $dir/shots/network-gone.png) { set \$gone yes; }
      if (-f $dir/shots/network-back.png) { set \$gone ""; }
      if (\$gone) { return 307 http://127.0.0.1:$closed_port/\$1; }
      rewrite ^/faults/\w+/(.*)\$ /\$1 last;
    }
    location ~ ^/faults/\w+/(.*)\$ { rewrite ^/faults/\w+/(.*)\$ /\$1 last; }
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
url="http://127.0.0.1:$port/${at}index.json"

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

substitutions=(-e "s|@CATALOGUE_URL@|$url|g" -e "s|@CATALOGUE_ROOT@|$dir/served|g")
for set in ${sets[@]+"${sets[@]}"}; do
  substitutions+=(-e "s|@${set%%=*}@|${set#*=}|g")
done

run() {
  sed "${substitutions[@]}" "$1" >"$dir/script"
  (cd "$dir/shots" && "$app" --headless --script "$dir/script" --assets "$assets" --device "$dir/device.json" \
    ${catalogue_option[@]+"${catalogue_option[@]}"} --data-dir "$dir/data" --prefs "$dir/prefs.json" \
    --public-dir "$dir/public")
}

run "$first"
if [ -n "$second" ]; then
  stop_nginx
  run "$second"
fi
for regex in ${served[@]+"${served[@]}"}; do
  if ! grep -Eq -- "$regex" "$dir/nginx/access.log"; then
    echo "nginx served no request matching: $regex" >&2
    cat "$dir/nginx/access.log" >&2
    exit 1
  fi
done
