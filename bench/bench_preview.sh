#!/usr/bin/env bash
# What the live lighting preview costs the whole program: r5studio-sim under a
# private Xvfb display, its share of one core at rest after start, then with
# the colour page open on the rainbow at its fastest speed (the virtual
# keyboard's memory holds that lighting, so the page opens on it), and the
# difference. The median of several rounds, each from a fresh copy of the
# program's data folder. Prints figures only; never fails a build.
#   bench/bench_preview.sh <build>/src/app/r5studio-sim [seconds] [rounds]
# R5_BENCH_SHOT=<file.png> also keeps a picture of the window, taken at the
# end of the last round.
set -uo pipefail
program=$(readlink -f "$1")
seconds=${2:-10}
rounds=${3:-3}
keyboard=$(dirname "$program")/../../bench/bench_preview_keyboard
display=:$((90 + RANDOM % 100))
[ -x "$keyboard" ] || { echo "bench_preview_keyboard is not built beside the program"; exit 0; }

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

ticks_per_second=$(getconf CLK_TCK)

# Processor ticks (user and system) the process has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Share of one core the process uses over the next $seconds, in per cent.
cpu_share() {
  local pid=$1 t0 t1 w0 w1
  t0=$(cpu_ticks "$pid"); w0=$(date +%s%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid"); w1=$(date +%s%N)
  awk -v t="$((t1 - t0))" -v hz="$ticks_per_second" -v w="$((w1 - w0))" \
    'BEGIN{printf "%.1f", 100 * (t / hz) / (w / 1e9)}'
}

# "<at rest> <rainbow>" for one run of the program.
one_round() {
  local work pid window x y rest rainbow
  work=$(mktemp -d)
  cp -r "$(dirname "$program")/modules" "$work/"
  cp "$program" "$work/"
  "$keyboard" "$work/virtual-keyboard.json" || { rm -rf "$work"; echo "- -"; return; }
  (cd "$work" && exec "./$(basename "$program")") >/dev/null 2>&1 &
  pid=$!
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  # The opening animation plays first.
  sleep 6
  rest=$(cpu_share "$pid")
  # The function menu's third button, COLOR, at (8, 180 + 2 × 47) in the window.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + 83)) $((Y + 292)) click 1
  xdotool mousemove $((X + 500)) $((Y + 20))
  sleep 2
  rainbow=$(cpu_share "$pid")
  [ -n "${R5_BENCH_SHOT:-}" ] && import -window root "$R5_BENCH_SHOT"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rm -rf "$work"
  echo "$rest $rainbow"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : -1)}'; }

results=()
for r in $(seq "$rounds"); do
  results+=("$(one_round)")
  echo "round $r: at rest ${results[-1]% *} %, rainbow ${results[-1]#* } % of one core"
done
rest=$(printf '%s\n' "${results[@]}" | awk '{print $1}' | median)
rainbow=$(printf '%s\n' "${results[@]}" | awk '{print $2}' | median)
above=$(printf '%s\n' "${results[@]}" | awk '{print $2 - $1}' | median)
printf '%s, %d s a figure, median of %d rounds:\n' "$(basename "$program")" "$seconds" "$rounds"
printf '  at rest %5.1f %%   rainbow at the fastest speed %5.1f %%   above rest %5.1f %% of one core\n' \
  "$rest" "$rainbow" "$above"
