#!/usr/bin/env bash
# Regenerates the interface sounds in modules/media/. The files are committed,
# so building the program needs neither this script nor an encoder.
#   tools/sound_generator/generate.sh [output dir]
# Needs g++, lame (for 00.mp3) and sox (for the checks at the end).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../modules/media}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

g++ -std=c++20 -O2 -Wall -Wextra -o "$tmp/synth" "$here/synth.cpp"
"$tmp/synth" "$tmp"
# constant 160 kbit/s and no ID3 tag: the same bytes on every run; the LAME
# header keeps the encoder delay so players can trim it and loop tightly
lame --quiet --noreplaygain -b 160 --cbr -q 2 "$tmp/00.wav" "$out/00.mp3"
cp "$tmp"/0[1-4].wav "$out/"

for f in "$out"/00.mp3 "$out"/0[1-4].wav; do
  peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {a=$3} /Minimum amplitude/ {b=-$3} END {print (a > b ? a : b)}')
  printf '%-8s %6.2f s  %s Hz  %s ch  peak %s\n' "$(basename "$f")" "$(soxi -D "$f")" \
         "$(soxi -r "$f")" "$(soxi -c "$f")" "$peak"
done
