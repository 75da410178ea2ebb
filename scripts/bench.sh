#!/usr/bin/env bash
# Runs every benchmark program a few times and prints the medians, then the
# ratios bench/README.md quotes (each case against its baseline of the same run),
# then the start-up and memory scripts (a window under Xvfb against a bare SDL2
# window).
# Usage: scripts/bench.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
build=${1:-build}
reps=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  "$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
       --benchmark_out="$out/$name.csv" --benchmark_out_format=csv 2>&1 | grep -E '_median|^Benchmark|ERROR|error' || true
done

# program  case  baseline
ratios='
bench_prefs BM_PrefsWrite BM_RawSqliteWrite
bench_prefs BM_PrefsWriteUnchanged BM_RawSqliteWrite
bench_prefs BM_PrefsRead BM_RawSqliteRead
bench_raycast BM_RaycastAll2000 BM_FlatRectLoop2000
bench_tweens BM_TweenManager BM_BaselinePlainLoop
bench_tweens BM_NodeShortcuts BM_BaselinePlainLoop
bench_render BM_Renderer BM_BareSdlCopies
bench_level_read BM_ReadLevel_Cache BM_Baseline_DecodeTwoWebp
bench_level_read BM_ReadLevel_BuiltIn BM_Baseline_DecodeTwoWebp
bench_game BM_GameFrame BM_BareFullScreenCopy
bench_game BM_GameFrameWhole BM_BareFullScreenCopy
bench_game BM_UnchangedFrame BM_BareFullScreenCopy
bench_game BM_LevelStart_DecodedAhead BM_DecodeTwoWebp
bench_game BM_LevelStart_Cold BM_DecodeTwoWebp
bench_preload BM_PreloadWindow/real_time BM_CurlParallel/real_time
bench_preload BM_PreloadWindow/real_time BM_CurlParallelSynced/real_time
'
echo "== ratios (medians of $reps repetitions, real time)"
echo "$ratios" | while read -r prog case base; do
  [ -n "$prog" ] && [ -f "$out/$prog.csv" ] || continue
  # CSV rows: "name",iterations,real_time,cpu_time,time_unit,...
  awk -F, -v c="\"${case}_median\"" -v b="\"${base}_median\"" -v prog="$prog" '
    function ns(t, u) { return u == "ms" ? t * 1e6 : u == "us" ? t * 1e3 : u == "s" ? t * 1e9 : t }
    $1 == c { x = ns($3, $5) } $1 == b { y = ns($3, $5) }
    END { if (x > 0 && y > 0) printf "%-18s %-30s / %-28s %8.3fx\n", prog, substr(c, 2, length(c) - 9), substr(b, 2, length(b) - 9), x / y }
  ' "$out/$prog.csv"
done

# Ratios a benchmark takes itself, its case and baseline in turns: the
# median repetition's counter.
# program  case  counter
counters='
bench_game BM_LevelStart_ColdInTurns/manual_time cold_to_serial
'
echo "$counters" | while read -r prog case counter; do
  [ -n "$prog" ] && [ -f "$out/$prog.csv" ] || continue
  awk -F, -v c="\"${case}_median\"" -v k="\"$counter\"" -v prog="$prog" '
    /^name,/ { for (i = 1; i <= NF; i++) if ($i == k) col = i }
    col && $1 == c { printf "%-18s %-30s %-30s %8.3fx\n", prog, substr(c, 2, length(c) - 9), substr(k, 2, length(k) - 2), $col }
  ' "$out/$prog.csv"
done

echo "== start-up (scripts/startup.sh)"
bash "$(dirname "$0")/startup.sh" "$build"
echo "== memory (scripts/memory.sh)"
bash "$(dirname "$0")/memory.sh" "$build"
