#!/usr/bin/env bash
# The browser tests (tests/web/browser.test.mjs) as CTest runs them. Exits 77
# (skipped) when the web build or the browser is not on this machine.
# Usage: tests/web/run.sh WEB_BUILD_DIR CONTENT_TREE [SHOTS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$1
server=$2
skip() { echo "SKIPPED: $*"; exit 77; }

[ -f "$web/quibbly.html" ] && [ -f "$web/quibbly.wasm" ] ||
  skip "no web build in $web: its libraries are not cached on this machine (\`make web\` builds them once, see README)"
[ -d "$server/WordServer" ] || skip "no content tree in $server (make content)"
command -v node >/dev/null || skip "no node on PATH"
[ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null || skip "no chromium on PATH (set CHROMIUM)"
[ -n "${NGINX:-}" ] || [ -x /usr/sbin/nginx ] || skip "no nginx"

export QUIBBLY_WEB_DIR=$web QUIBBLY_SERVER_DIR=$server QUIBBLY_SHOTS=${3:-}
exec node --test "$here/browser.test.mjs"
