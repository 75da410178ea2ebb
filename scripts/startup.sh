#!/usr/bin/env bash
# Time from process start to the first drawn frame, in a window under a virtual
# X server: the game (QUIBBLY_STARTUP_TRACE=1; the first frame showing its
# loading screen) against the bare SDL2 window program
# (bench/bare/bare_window.cpp), taken in turns in one run. Prints
# the medians, their ratio and the game's own breakdown (the steps it logs,
# the work it does on other threads meanwhile and the time spent in each kind
# of work).
# Usage: scripts/startup.sh [BUILD_DIR] [RUNS]   (default build, 41 runs: the X
# connection, which both programs make, moves a median of fewer by several ms)
set -euo pipefail
build=${1:-build}
runs=${2:-41}
game="$build/quibbly"
bare="$build/bench/bare_window"
for f in "$game" "$bare"; do
  [ -x "$f" ] || { echo "startup: $f is not built (make build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup: Xvfb is not installed (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" startup
export DISPLAY="$display"
export SDL_VIDEODRIVER=x11
# No content server: the first frame does not wait for one.
url="http://127.0.0.1:9/"

now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# One run of the game into $work/game.N.txt: "total US" then its trace.
run_game() {  # data-dir out
  local t0 out=$2
  t0=$(now_us)
  QUIBBLY_STARTUP_TRACE=1 "$game" --data-dir "$1" --content-url "$url" --frames 30 2>"$out.err" >/dev/null
  local first
  first=$(awk '$1 == "startup:" && $2 == "epoch" && $3 == "first-frame" { print $4 }' "$out.err")
  [ -n "$first" ] || { echo "startup: the game drew no frame; its output:" >&2; cat "$out.err" >&2; exit 1; }
  { echo "total $((first - t0))"; grep '^startup: ' "$out.err"; } >"$out"
}

run_bare() {  # out
  local t0 out=$1
  t0=$(now_us)
  "$bare" 1 "$renderer" >"$out.raw"
  local first
  first=$(awk '$1 == "first" && $2 == "frame" { print $3 }' "$out.raw")
  { echo "total $((first - t0))"; grep '^step ' "$out.raw"; } >"$out"
}

# A returning player: the data folder of an earlier run.
returning="$work/returning"
run_game "$returning" "$work/warm"
# The bare window makes the renderer the game chose.
renderer=$(sed -n 's/.*platform: window [0-9x]*, renderer \([a-z0-9]*\).*/\1/p' "$work/warm.err" | head -n 1)
run_bare "$work/warm.bare"
for i in $(seq "$runs"); do
  run_bare "$work/bare.$i"
  run_game "$returning" "$work/game.$i"
  run_game "$work/fresh.$i" "$work/first.$i"
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
total_ms() { for f in "$@"; do awk '$1 == "total" { printf "%.3f\n", $2 / 1000 }' "$f"; done | median; }

each() { for i in $(seq "$runs"); do echo "$work/$1.$i"; done; }
bare_ms=$(total_ms $(each bare))
game_ms=$(total_ms $(each game))
first_ms=$(total_ms $(each first))
renderer=$(awk '$1 == "renderer" { print $2 }' "$work/warm.bare.raw")
echo "== start-up to the first drawn frame, window under Xvfb ($renderer renderer), medians of $runs runs"
printf '%-40s %8.1f ms\n' "bare SDL2 window" "$bare_ms"
printf '%-40s %8.1f ms   %.2fx bare\n' "game, returning player" "$game_ms" "$(awk -v a="$game_ms" -v b="$bare_ms" 'BEGIN { print a / b }')"
printf '%-40s %8.1f ms   %.2fx bare\n' "game, first start (new data folder)" "$first_ms" "$(awk -v a="$first_ms" -v b="$bare_ms" 'BEGIN { print a / b }')"

# The steps: each mark's time since the one before, the first one since the
# process started (loading the libraries and the program's statics).
echo "== the game's steps (returning player, medians; ms since the step before)"
for i in $(seq "$runs"); do
  awk -v run="$i" '
    $1 == "total" { total = $2 / 1000 }
    $2 == "epoch" && $3 == "origin" { origin = $4 }
    $2 == "epoch" && $3 == "first-frame" { first = $4 }
    $2 == "mark" { name = $4; for (k = 5; k <= NF; ++k) name = name " " $k; at[++n] = $3; what[n] = name }
    END {
      # the origin lies this far after the launch
      before = total - (first - origin) / 1000
      printf "%s\t%.3f\n", "before main (libraries, statics)", before
      prev = 0
      for (k = 1; k <= n; ++k) { printf "%s\t%.3f\n", what[k], at[k] - prev; prev = at[k] }
    }' "$work/game.$i"
done >"$work/steps"
# Each name of a "name<TAB>ms" file, in first-seen order, with its median.
medians() {
  awk -F'\t' '!seen[$1]++ { print $1 }' "$1" | while IFS= read -r name; do
    v=$(awk -F'\t' -v s="$name" '$1 == s { print $2 }' "$1" | median)
    printf '  %-38s %8.2f\n' "$name" "$v"
  done
}
medians "$work/steps"
echo "== the bare window's steps (medians; ms since the step before)"
for i in $(seq "$runs"); do
  awk '
    $1 == "total" { total = $2 / 1000 }
    $1 == "step" && $2 == "origin" { origin = $3; next }
    $1 == "step" { name = $2; for (k = 3; k < NF; ++k) name = name " " $k; at[++n] = $NF; what[n] = name }
    END {
      printf "%s\t%.3f\n", "before main (libraries, statics)", total - (at[n] - origin) / 1000
      prev = origin
      for (k = 1; k <= n; ++k) { printf "%s\t%.3f\n", what[k], (at[k] - prev) / 1000; prev = at[k] }
    }' "$work/bare.$i"
done >"$work/bare-steps"
medians "$work/bare-steps"
echo "== work on other threads beside the steps (medians: ms; the steps hold only what the main thread waited)"
for i in $(seq "$runs"); do
  awk '$2 == "beside" { name = $4; for (k = 5; k <= NF; ++k) name = name " " $k; print name "\t" $3 }' "$work/game.$i"
done >"$work/beside"
medians "$work/beside"
echo "== time in each kind of work on the main thread (medians: ms, times)"
for i in $(seq "$runs"); do awk '$2 == "span" { print $3 "\t" $4 "\t" $5 }' "$work/game.$i"; done >"$work/spans"
awk -F'\t' '!seen[$1]++ { print $1 }' "$work/spans" | while IFS= read -r kind; do
  ms=$(awk -F'\t' -v s="$kind" '$1 == s { print $2 }' "$work/spans" | median)
  n=$(awk -F'\t' -v s="$kind" '$1 == s { print $3 }' "$work/spans" | median)
  printf '  %-38s %8.2f ms  %s\n' "$kind" "$ms" "$n"
done
