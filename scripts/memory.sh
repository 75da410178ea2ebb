#!/usr/bin/env bash
# Peak resident memory of the game playing 50 levels with every panel opened
# (in play: skip, shop, pause, success, time-out; on the start screen every ten
# levels: daily tasks, settings, theme, language, albums, shop), once headless
# and once in a window under a virtual X server, against the bare SDL2 window
# program (bench/bare/bare_window.cpp) presenting frames in the same server.
# Prints the peaks, the game's share above the bare window, and the game's own
# counters every ten levels (decoded pictures, textures, fonts, text textures,
# kept copies, live heap) to show what it holds and that it stays flat.
# Usage: scripts/memory.sh [BUILD_DIR] [LEVELS]   (default build, 50)
set -euo pipefail
build=${1:-build}
levels=${2:-50}
game="$build/quibbly"
bare="$build/bench/bare_window"
tool="$build/tools/quibbly-content"
for f in "$game" "$bare" "$tool"; do
  [ -x "$f" ] || { echo "memory: $f is not built (make build)" >&2; exit 1; }
done
[ -d "$build/server" ] || { echo "memory: no content in $build/server (make content)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "memory: Xvfb is not installed (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
xvfb="" server=""
cleanup() {
  for p in $xvfb $server; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" memory

# The albums fetch their pictures from the content server.
mkfifo "$work/serve"
"$tool" serve --root "$build/server" --port 0 >"$work/serve" &
server=$!
exec 3<"$work/serve"
IFS= read -r -t 10 line <&3 || { echo "memory: the content server did not start" >&2; exit 1; }
url="http://${line#listening }/"
cat <&3 >/dev/null &
exec 3<&-

# The script: a player past level 30 (the albums open), the rating prompt
# answered and the guides seen, then level after level. The app-open advert
# and the interstitials (after a restart, on the way home, between levels)
# are closed as a player would close them.
s="$work/play.txt"
{
  printf 'pref RatePanelOpenCount int 1\npref Level int 31\npref "Show Guide First" int 1\npref TimeoutGuide int 1\n'
  printf 'wait 4\nadvert close\nwait 0.6\n'
  for lv in $(seq "$levels"); do
    if [ $((lv % 10)) -eq 0 ]; then
      printf 'press Top/PauseBtn\nwait 0.5\npress PausePanel/Home\nwait 2\nadvert close\nwait 2\n'
      printf 'press DailyTaskBtn\nwait 0.5\npress DailyTask/Panel/Close\nwait 0.5\n'
      printf 'press Top/SettingButton\nwait 0.5\npress SettingPanel/Content/Theme\nwait 0.5\npress ThemePanel/Close\nwait 0.5\n'
      printf 'press SettingPanel/Content/Language\nwait 0.5\npress ToggleGroupManager/Close\nwait 0.5\npress SettingPanel/Close\nwait 0.5\n'
      printf 'press ShopButton\nwait 0.5\npress ShopPanel/Close\nwait 0.5\n'
      printf 'press AlbumButton\nwait 0.5\npress AlbumPanel/Categories/Pet/Card\nwait 1\n'
      printf 'press AlbumPanel/Header/Back\nwait 0.5\npress AlbumPanel/Header/Back\nwait 0.5\n'
      printf 'press PlayButton\nwait 3\n'
    fi
    printf 'press Bottom/Items/SkipItem\nwait 0.5\npress SkipPanel/Close\nwait 0.5\n'
    printf 'press Top/CoinPanel/Shop\nwait 0.5\npress ShopPanel/Close\nwait 0.5\n'
    printf 'press Top/PauseBtn\nwait 0.5\npress PausePanel/Continue\nwait 0.5\n'
    # Now and then the time runs out first.
    if [ $((lv % 25)) -eq 5 ]; then printf 'wait 91\npress TimeoutPanel/Restart\nwait 1\nadvert close\nwait 0.5\n'; fi
    printf 'tapdiff 0\ntapdiff 1\ntapdiff 2\ntapdiff 3\ntapdiff 4\nwait 5\n'
    [ $((lv % 10)) -eq 0 ] && printf "dump mem_%d.json memory\n" "$lv"
    printf 'advert close\nwait 0.3\npress SuccessPanel/Card/Continue\nwait 1\nadvert close\nwait 0.5\n'
  done
  printf 'quit\n'
} >"$s"

# mode: headless | window
play() {
  local mode=$1 dir="$work/$1"
  mkdir -p "$dir"
  # One seed for both: a window otherwise seeds from the clock, and the
  # player's draws (test groups, advert pacing) would differ from run to run.
  local args=(--data-dir "$dir/data" --content-url "$url" --seed 1 --script "$s")
  [ "$mode" = headless ] && args=(--headless "${args[@]}")
  if ! (cd "$dir" && DISPLAY=$display SDL_VIDEODRIVER=x11 "$OLDPWD/$game" "${args[@]}" >out.txt 2>&1); then
    echo "memory: the $mode run failed:" >&2
    tail -n 20 "$dir/out.txt" >&2
    exit 1
  fi
  # A press that finds nothing means the script no longer plays what it says.
  if grep -q 'press: no node showing' "$dir/out.txt"; then
    echo "memory: the $mode run missed presses:" >&2
    grep 'press: no node showing' "$dir/out.txt" | sort | uniq -c >&2
    exit 1
  fi
}
play headless
play window
# The bare window makes the renderer the game chose.
renderer=$(sed -n 's/.*platform: window [0-9x]*, renderer \([a-z0-9]*\).*/\1/p' "$work/window/out.txt" | head -n 1)
bare_kb=$(DISPLAY=$display SDL_VIDEODRIVER=x11 "$bare" 600 "$renderer" | awk '$1 == "peak" { print $3 }')

# A number of a dump: its keys are unique, one a line.
get() { awk -v k="\"$2\":" '$1 == k { gsub(/,/, "", $2); print $2; exit }' "$1"; }
mb() { awk -v v="${1:-0}" 'BEGIN { printf "%.1f", v / 1024 }'; }

echo "== peak resident memory, $levels levels with every panel opened"
printf '%-34s %8s\n' "bare SDL2 window (600 frames)" "$(mb "$bare_kb") MB"
for mode in headless window; do
  last="$work/$mode/mem_$((levels - levels % 10)).json"
  peak=$(get "$last" peakResidentKB)
  if [ "$mode" = window ]; then
    printf '%-34s %8s   game share above the bare window: %s MB\n' "game, window" "$(mb "$peak") MB" "$(mb $((peak - bare_kb)))"
  else
    printf '%-34s %8s\n' "game, headless" "$(mb "$peak") MB"
  fi
done
echo "== the game's counters every ten levels (MB; texts, kept copies and fonts are counts)"
printf '%-9s %5s %9s %9s %9s %9s %9s %9s %6s %6s %7s %6s\n' mode level resident peak heap pictures textures "text MB" texts kept "kept MB" fonts
for mode in headless window; do
  for lv in $(seq 10 10 "$levels"); do
    f="$work/$mode/mem_$lv.json"
    [ -f "$f" ] || continue
    printf '%-9s %5s %9s %9s %9s %9s %9s %9s %6s %6s %7s %6s\n' "$mode" "$lv" "$(mb "$(get "$f" residentKB)")" \
      "$(mb "$(get "$f" peakResidentKB)")" "$(mb "$(get "$f" heapKB)")" "$(mb "$(get "$f" decodedPixelsKB)")" \
      "$(mb "$(get "$f" texturesKB)")" "$(mb "$(get "$f" textKB)")" "$(get "$f" textTextures)" "$(get "$f" keptCopies)" \
      "$(mb "$(get "$f" keptKB)")" "$(get "$f" fontSizes)"
  done
done
