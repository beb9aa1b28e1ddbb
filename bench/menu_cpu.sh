#!/bin/sh
# CPU used by the idle main menu in a real window (an Xvfb server), at the default frame pacing,
# on both back ends: the share of one core, from a short and a long run whose difference leaves
# start-up and shutdown out. Needs Xvfb.
#
#   bench/menu_cpu.sh [binary] [seconds]     (defaults: build/quillfray, 10)
set -eu
binary=$(realpath "${1:-build/quillfray}")
seconds=${2:-10}
here=$(dirname "$0")
command -v Xvfb >/dev/null || { echo "Xvfb is needed" >&2; exit 1; }
folder=$(mktemp -d)
display=:$((100 + $$ % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$folder"' EXIT
sleep 1
cp -r "$(realpath "$here/../Data")" "$folder/Data"

# The menu draws 30 frames a second; prints "wall_seconds cpu_seconds" of one run.
run() {  # renderer frames
  /usr/bin/time -f '%e %U %S' -o "$folder/time" env DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$binary" "$1" --dir "$folder" --frames "$2" >/dev/null 2>&1
  awk '{ print $1, $2 + $3 }' "$folder/time"
}

short=30
long=$((short + 30 * seconds))
printf '%-8s %8s %10s %14s\n' renderer seconds 'CPU s' 'share of core'
for renderer in -ogl -d3d; do
  set -- $(run "$renderer" "$short") $(run "$renderer" "$long")
  awk -v r="$renderer" -v w1="$1" -v c1="$2" -v w2="$3" -v c2="$4" \
    'BEGIN { printf "%-8s %8.1f %10.2f %13.1f%%\n", r, w2 - w1, c2 - c1, 100 * (c2 - c1) / (w2 - w1) }'
done
