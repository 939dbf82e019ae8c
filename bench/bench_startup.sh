#!/usr/bin/env bash
# Start-up and memory of the program under a private Xvfb display: time from
# the start of the process to its first shown window, and resident memory once
# start-up is over (R5_BENCH_SETTLE seconds later, 5 by default: the opening
# sequence runs about 4 s with animations on); the median of several rounds,
# each from a fresh copy of the program's data folder. Prints figures only;
# never fails a build.
#   bench/bench_startup.sh <program> [rounds]
# R5_BENCH_PEER=<command> measures a peer program the same way, alternating
# with ours round by round, and prints the ratios (ckb-next, installed from
# Debian, is the usual peer). R5_BENCH_VERBOSE=1 prints each round of ours.
set -uo pipefail
program=$(readlink -f "$1")
rounds=${2:-7}
settle=${R5_BENCH_SETTLE:-5}
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; [ -n "${bench_home:-}" ] && rm -rf "$bench_home"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Desktop programs (the peer among them) refuse to run as root: as root, both
# run as nobody with a home of their own.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  bench_home=$(mktemp -d)
  chown 65534:65534 "$bench_home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$bench_home")
fi

# "<ms> <kB>": milliseconds from the start of the command until a window of
# its process is mapped, and its resident memory $settle seconds after that.
measure() {
  local start end pid rss
  start=$(date +%s%N)
  "${as_user[@]}" "$@" >/dev/null 2>&1 &
  pid=$!
  # xdotool's own --sync waits in half-second steps: poll more finely.
  end=
  for _ in $(seq 3000); do
    kill -0 "$pid" 2>/dev/null || break
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      end=$(date +%s%N)
      break
    fi
    sleep 0.01
  done
  sleep "$settle"
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  # Some programs stay for a tray icon after SIGTERM: insist after a while.
  kill "$pid" 2>/dev/null
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  if [ -n "$end" ]; then echo "$(((end - start) / 1000000)) ${rss:-0}"; else echo "-1 ${rss:-0}"; fi
}

ours_once() {
  local work result
  work=$(mktemp -d)
  cp -r "$(dirname "$program")/modules" "$work/" 2>/dev/null
  cp "$program" "$work/"
  [ "${#as_user[@]}" -gt 0 ] && chown -R 65534:65534 "$work"
  result=$(measure "$work/$(basename "$program")")
  rm -rf "$work"
  [ -n "${R5_BENCH_VERBOSE:-}" ] && echo "round: $result" >&2
  echo "$result"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : -1)}'; }

peer_cmd=${R5_BENCH_PEER:-}
if [ -n "$peer_cmd" ] && ! command -v "${peer_cmd%% *}" >/dev/null; then
  echo "peer '${peer_cmd}' is not installed: measuring ours alone"
  peer_cmd=
fi

ours=() peer=()
for _ in $(seq "$rounds"); do
  ours+=("$(ours_once)")
  [ -n "$peer_cmd" ] && peer+=("$(measure $peer_cmd)")
done

ms=$(printf '%s\n' "${ours[@]}" | awk '{print $1}' | median)
kb=$(printf '%s\n' "${ours[@]}" | awk '{print $2}' | median)
printf '%-28s start to window %5d ms   resident %7.1f MB   (median of %d)\n' \
  "$(basename "$program")" "$ms" "$(awk -v k="$kb" 'BEGIN{print k/1024}')" "$rounds"
if [ -n "$peer_cmd" ]; then
  pms=$(printf '%s\n' "${peer[@]}" | awk '{print $1}' | median)
  pkb=$(printf '%s\n' "${peer[@]}" | awk '{print $2}' | median)
  printf '%-28s start to window %5d ms   resident %7.1f MB\n' "$peer_cmd" "$pms" \
    "$(awk -v k="$pkb" 'BEGIN{print k/1024}')"
  printf 'ratio ours/peer: start %.2f, memory %.2f\n' \
    "$(awk -v a="$ms" -v b="$pms" 'BEGIN{print a/b}')" "$(awk -v a="$kb" -v b="$pkb" 'BEGIN{print a/b}')"
fi
