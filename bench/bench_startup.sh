#!/usr/bin/env bash
# Start-up of a program to its first shown window, under a private Xvfb
# display: the median of several rounds, each from a fresh copy of the
# program's data folder. Prints figures only; never fails a build.
#   bench/bench_startup.sh <program> [rounds]
# R5_BENCH_PEER=<command> adds a peer program measured the same way, and the
# ratio of the two medians.
set -uo pipefail
program=$(readlink -f "$1")
rounds=${2:-7}
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Milliseconds from the start of the command until a window of its process
# is mapped on the display.
measure() {
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # xdotool's own --sync waits in half-second steps: poll more finely.
  end=
  for _ in $(seq 3000); do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      end=$(date +%s%N)
      break
    fi
    sleep 0.01
  done
  if [ -n "$end" ]; then echo $(((end - start) / 1000000)); else echo "-1"; fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : -1)}'; }

run_rounds() {
  local work results=()
  for _ in $(seq "$rounds"); do
    work=$(mktemp -d)
    cp -r "$(dirname "$program")/modules" "$work/" 2>/dev/null
    cp "$program" "$work/"
    results+=("$(measure "$work/$(basename "$program")")")
    rm -rf "$work"
  done
  printf '%s\n' "${results[@]}" | median
}

ours=$(run_rounds)
echo "start to first window, $(basename "$program"): ${ours} ms (median of $rounds)"
if [ -n "${R5_BENCH_PEER:-}" ]; then
  program=$(command -v "${R5_BENCH_PEER%% *}") || { echo "peer ${R5_BENCH_PEER} not installed"; exit 0; }
  peer=$(for _ in $(seq "$rounds"); do measure $R5_BENCH_PEER; done | median)
  echo "peer ${R5_BENCH_PEER}: ${peer} ms; ratio ours/peer: $(awk -v a="$ours" -v b="$peer" 'BEGIN{printf "%.2f", a/b}')"
fi
