#!/bin/sh
# Heap allocations of a running game, headless: the large map with 32 soldiers fighting, counted
# by a copy of the game whose operator new counts (built with -DQF_BUILD_BENCH=ON). Start-up,
# loading and shutdown are left out by counting a short and a long run and taking the difference.
#
#   bench/frame_allocations.sh [binary] [frames]   (defaults: build/bench/quillfray_counting, 1000)
set -eu
binary=$(realpath "${1:-build/bench/quillfray_counting}")
frames=${2:-1000}
here=$(dirname "$0")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$(realpath "$here/../Data")" "$folder/Data"
printf '5 key tap Grave\n7 type map expanse 32\n40 key tap Enter\n42 key tap Grave\n' >"$folder/script.txt"

count() {  # renderer frames -> heap allocations of the whole run
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" "$1" --dir "$folder" --fixed-step --seed 1 \
    --script "$folder/script.txt" --frames "$2" 2>&1 >/dev/null | sed -n 's/^heap allocations: //p'
}

settle=600
printf '%-8s %8s %12s\n' renderer frames allocations
for renderer in -ogl -d3d; do
  short=$(count "$renderer" "$settle")
  long=$(count "$renderer" $((settle + frames)))
  printf '%-8s %8d %12d\n' "$renderer" "$frames" $((long - short))
done
