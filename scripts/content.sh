#!/usr/bin/env bash
# Builds the game's content into BUILD/assets and BUILD/server once; the stamp
# holds a hash of the tool, its sources of text and settings, and the seed, so
# a changed generator or text rebuilds it.
set -euo pipefail
BUILD=${1:-build}
SEED=${2:-1}
TOOL="$BUILD/tools/quibbly-content"
[ -x "$TOOL" ] || { echo "content: $TOOL not built yet, skipping"; exit 0; }
stamp="$BUILD/content.stamp"
# The tool, its text sources and the settings decide the content.
want="$( { sha1sum "$TOOL"; find tools/text config -type f -print0 | sort -z | xargs -0 sha1sum; } | sha1sum | cut -d' ' -f1) seed=$SEED"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi
rm -f "$stamp"
rm -rf "$BUILD/assets" "$BUILD/server"
"$TOOL" build --out "$BUILD" --seed "$SEED"
echo "$want" > "$stamp"
