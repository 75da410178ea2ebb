#!/usr/bin/env bash
# Serves the browser build beside the content tree with the project's nginx
# configuration on loopback, and says where to open it. Ctrl-C stops it.
# Usage: scripts/web-run.sh BUILD_DIR WEB_BUILD_DIR [PORT]
set -euo pipefail
BUILD=${1:-build}
WEB=${2:-build-web}
PORT=${3:-8765}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ -d "$BUILD/server/WordServer" ] || { echo "web-run: no content in $BUILD/server (make content)" >&2; exit 1; }
[ -f "$WEB/quibbly.html" ] || { echo "web-run: no web build in $WEB (make web)" >&2; exit 1; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/quibbly-nginx.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
# The deployed configuration, with this port and these folders.
sed -e "s|listen 127.0.0.1:8765;|listen 127.0.0.1:$PORT;|" \
    -e "s|root server;|root $(cd "$BUILD/server" && pwd);|" \
    -e "s|root ../build-web;|root $(cd "$WEB" && pwd);|" \
    "$ROOT/deploy/nginx.conf" >"$prefix/nginx.conf"

cat <<MSG
web-run: the game is at  http://127.0.0.1:$PORT/
  Open it in Chromium with a phone's screen, for instance:
    chromium --user-data-dir=\$(mktemp -d) --window-size=390,844 --force-device-scale-factor=2 http://127.0.0.1:$PORT/
  or press Ctrl+Shift+M in its developer tools for a device with touch.
  Levels past 150 come from the same server. Ctrl-C stops it.
MSG
nginx=$(command -v nginx || echo /usr/sbin/nginx)
"$nginx" -p "$prefix" -c "$prefix/nginx.conf" -e stderr -g 'daemon off;'
