#!/bin/sh
# Frames per second of a running game, headless, on both back ends: the large map with 32 and
# with 128 soldiers. Start-up, loading and the first 300 units (when nobody is alive yet) are
# left out by timing a short and a long run and dividing the difference.
#
#   bench/game_fps.sh [binary] [frames]     (defaults: build/quillfray, 2000)
set -eu
binary=$(realpath "${1:-build/quillfray}")
frames=${2:-2000}
here=$(dirname "$0")
data=$(realpath "$here/../Data")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$data" "$folder/Data"

seconds() {  # binary options... -> wall-clock seconds of one run
  start=$(date +%s.%N)
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --dir "$folder" --fixed-step --seed 1 "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}

settle=400
printf '%-8s %8s %10s\n' renderer soldiers fps
for renderer in -ogl -d3d; do
  for clients in 32 128; do
    printf '5 key tap Grave\n7 type map expanse %d\n40 key tap Enter\n42 key tap Grave\n' "$clients" >"$folder/script.txt"
    short=$(seconds "$renderer" --script "$folder/script.txt" --frames "$settle")
    long=$(seconds "$renderer" --script "$folder/script.txt" --frames $((settle + frames)))
    awk "BEGIN { printf \"%-8s %8d %10.0f\\n\", \"$renderer\", $clients, $frames / ($long - $short) }"
  done
done
