# Sourced by the window scripts: start_xvfb WORK_DIR NAME starts a virtual X
# server on a free display (the server writes the number it took) and sets
# $xvfb to its pid and $display to ":N". The caller kills $xvfb on exit.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || { echo "$2: Xvfb did not start" >&2; exit 1; }
  display=":$(head -n1 "$1/display")"
}
