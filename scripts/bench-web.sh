#!/usr/bin/env bash
# The browser build against the desktop build: page load to the first drawn
# frame and the play screen's frame time (figures in bench/README.md).
# Browser: bench/web.mjs in headless Chromium. Desktop: the game in a window
# under Xvfb for one frame (process start to exit), and bench_game's
# BM_GameFrame for a frame of level play.
# Usage: scripts/bench-web.sh BUILD_DIR WEB_BUILD_DIR [REPETITIONS]
set -euo pipefail
build=${1:-build}
web=${2:-build-web}
reps=${3:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
for f in "$build/quibbly" "$build/bench/bench_game"; do
  [ -x "$f" ] || { echo "bench-web: $f is not built" >&2; exit 1; }
done
out=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT

echo "== browser ($reps runs)"
node "$root/bench/web.mjs" "$web" "$build/server" "$reps" | tee "$out/web.json"

echo "== desktop"
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
for i in $(seq "$reps"); do
  data="$out/data$i"
  t0=$(date +%s%N)
  DISPLAY=$display "$build/quibbly" --data-dir "$data" --assets "$build/assets" --frames 1 >/dev/null 2>&1
  echo $(( ($(date +%s%N) - t0) / 1000 ))
done >"$out/first_frame_us"
"$build/bench/bench_game" --benchmark_filter='^BM_GameFrame$' --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/game.json" 2>/dev/null

node - "$out" <<'JS'
const fs = require('fs');
const dir = process.argv[2];
const web = JSON.parse(fs.readFileSync(`${dir}/web.json`, 'utf8').trim().split('\n').pop());
const us = fs.readFileSync(`${dir}/first_frame_us`, 'utf8').trim().split('\n').map(Number).sort((a, b) => a - b);
const firstMs = (us[(us.length - 1) >> 1] + us[us.length >> 1]) / 2000;
const game = JSON.parse(fs.readFileSync(`${dir}/game.json`, 'utf8'));
const med = game.benchmarks.find((b) => b.aggregate_name === 'median');
const scale = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[med.time_unit];
const frameMs = med.real_time * scale;
const row = (name, w, d) => console.log(`${name.padEnd(30)} browser ${w.toFixed(2).padStart(9)} ms  desktop ${d.toFixed(2).padStart(9)} ms  ${(w / d).toFixed(2)}x`);
row('load to first drawn frame', web.load_first_frame_ms, firstMs);
row('frame on the play screen', web.frame_work_ms, frameMs);
console.log(`browser: level 1 in play after ${web.load_level_ms.toFixed(0)} ms; frames every ${web.frame_interval_ms.toFixed(2)} ms`);
JS
