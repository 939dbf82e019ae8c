#!/usr/bin/env bash
# Contact sheets of one skin, for looking at every picture at once.
#   tools/contact_sheet.sh <skin dir> <out prefix> [scale %]
# writes <out prefix>-icons.png (pictures up to 64 px on their longer side),
# -small.png (up to 300 px) and -large.png (the rest). Each picture sits on a dark checker so
# glows and translucent parts show, labelled with its path and size.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 <skin dir> <out prefix> [scale %]" >&2
  exit 2
fi
skin=${1%/} out=$2 scale=${3:-100}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

convert -size 16x16 xc:'#1b1e23' -fill '#24282e' -draw 'rectangle 0,0 7,7 rectangle 8,8 15,15' "$tmp/checker.png"

declare -A members
while IFS= read -r f; do
  read -r w h < <(identify -format '%w %h\n' "$f")
  rel=${f#"$skin"/}
  m=$(( w > h ? w : h ))
  if [ "$m" -le 64 ]; then class=icons; elif [ "$m" -le 300 ]; then class=small; else class=large; fi
  tile="$tmp/$class-$(echo "$rel" | tr '/' '_')"
  # flatten on the checker; scale by whole pixels so edges stay crisp
  convert -size "${w}x${h}" tile:"$tmp/checker.png" "$f" -composite \
          -filter point -resize "${scale}%" "$tile"
  members[$class]+="$tile|$rel ${w}x${h}"$'\n'
done < <(find "$skin" -name '*.png' | sort)

for class in icons small large; do
  [ -n "${members[$class]:-}" ] || continue
  # every cell as wide as its widest picture or its label, so labels never overlap
  cw=0 ch=0
  while IFS='|' read -r tile label; do
    [ -n "$tile" ] || continue
    read -r w h < <(identify -format '%w %h\n' "$tile")
    (( w > cw )) && cw=$w; (( h > ch )) && ch=$h
  done <<< "${members[$class]}"
  (( cw < 190 )) && cw=190
  args=()
  while IFS='|' read -r tile label; do
    [ -n "$tile" ] || continue
    convert "$tile" -background '#0c0d0f' -gravity center -extent "${cw}x${ch}" "$tile"
    args+=(-label "$label" "$tile")
  done <<< "${members[$class]}"
  case $class in icons) cols=8 ;; small) cols=4 ;; *) cols=2 ;; esac
  montage "${args[@]}" -tile "${cols}x" -geometry +6+6 -background '#0c0d0f' -fill '#c8c8c8' \
          -pointsize 11 "$out-$class.png"
  echo "$out-$class.png"
done
