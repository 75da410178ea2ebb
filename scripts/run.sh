#!/usr/bin/env bash
# Plays the game against a local content server: starts the server on a free
# loopback port, passes its address to the game and stops it when the game ends.
# Usage: scripts/run.sh [BUILD_DIR] [game options...]
set -euo pipefail
BUILD=${1:-build}
[ $# -gt 0 ] && shift
TOOL="$BUILD/tools/quibbly-content"
GAME="$BUILD/quibbly"
ROOT="$BUILD/server"
for f in "$TOOL" "$GAME"; do
  [ -x "$f" ] || { echo "run: $f is not built (make build)" >&2; exit 1; }
done
[ -d "$ROOT" ] || { echo "run: no content in $ROOT (make content)" >&2; exit 1; }

fifo=$(mktemp -u "${TMPDIR:-/tmp}/quibbly-serve.XXXXXX")
mkfifo -m 600 "$fifo"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -f "$fifo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$TOOL" serve --root "$ROOT" --port 0 >"$fifo" &
server=$!
exec 3<"$fifo"
line=""
if ! IFS= read -r -t 10 line <&3; then
  echo "run: the content server did not start" >&2
  exit 1
fi
case "$line" in
  "listening 127.0.0.1:"*) port=${line#listening 127.0.0.1:} ;;
  *) echo "run: unexpected server output: $line" >&2; exit 1 ;;
esac
# Keep draining the server's output so it never blocks on a full pipe.
cat <&3 >/dev/null &
exec 3<&-
echo "run: content server at http://127.0.0.1:$port/"
"$GAME" --content-url "http://127.0.0.1:$port/" "$@"
