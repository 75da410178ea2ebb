#!/usr/bin/env bash
# Builds the browser version into WEB_BUILD: quibbly.html (and index.html),
# its .js loader, the .wasm and the .data package of the built-in content
# from the desktop content build in BUILD.
# Usage: web.sh BUILD WEB_BUILD JOBS
set -euo pipefail
BUILD=${1:-build}
WEB_BUILD=${2:-build-web}
JOBS=${3:-3}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
[ -f "$BUILD/assets/settings.json" ] || { echo "web: no content in $BUILD/assets (make content first)" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
PREFIX=$(bash "$HERE/web-deps.sh" "$JOBS" | tail -1)
ASSETS=$(cd "$BUILD/assets" && pwd)
if [ ! -f "$WEB_BUILD/build.ninja" ] || ! grep -q "QUIBBLY_WEB_PREFIX:PATH=$PREFIX\$" "$WEB_BUILD/CMakeCache.txt"; then
  emcmake cmake -S "$ROOT" -B "$WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUIBBLY_WEB_PREFIX="$PREFIX" -DQUIBBLY_WEB_ASSETS="$ASSETS" >/dev/null
fi
cmake --build "$WEB_BUILD" -j "$JOBS"
cp "$WEB_BUILD/quibbly.html" "$WEB_BUILD/index.html"
echo "web: $WEB_BUILD/index.html"
