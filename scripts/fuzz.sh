#!/usr/bin/env bash
# fuzz.sh TARGET SEEDS WORK SECONDS: runs one libFuzzer target for SECONDS over
# the seed corpus, writing new inputs and any crash to WORK (never to SEEDS).
set -euo pipefail
target=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work" "$seeds"
