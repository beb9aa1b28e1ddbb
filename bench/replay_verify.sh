#!/bin/sh
# How fast --replay FILE --verify plays: game frames a second of headless playback (no
# drawing, no sound), and that as a multiple of real time (80 frames a second). A game of
# bots on dm1 is recorded first, with the player firing and running, then verified.
#
#   bench/replay_verify.sh [binary] [frames] [soldiers...]   (defaults: build/quillfray, 4800, 16 128)
set -eu
binary=$(realpath "${1:-build/quillfray}")
frames=${2:-4800}
shift $(($# < 2 ? $# : 2))
soldiers=${*:-16 128}
here=$(dirname "$0")
data=$(realpath "$here/../Data")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$data" "$folder/Data"

printf '%-9s %8s %10s %12s %10s\n' soldiers frames seconds frames/s realtime
for clients in $soldiers; do
  rm -rf "$folder/Replays"
  printf '5 key tap Grave\n7 type map dm1 %d\n40 key tap Enter\n42 key tap Grave\n400 key down Space\n400 key down RightArrow\n' \
    "$clients" >"$folder/script.txt"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --dir "$folder" --fixed-step --seed 1 -d3d \
    --script "$folder/script.txt" --frames "$frames" >/dev/null 2>&1
  replay=$(ls "$folder"/Replays/*.qfr)
  start=$(date +%s.%N)
  "$binary" --dir "$folder" --replay "$replay" --verify >"$folder/verify.txt" 2>&1
  end=$(date +%s.%N)
  played=$(sed -n 's/^Replay in step: \([0-9]*\) frames.*/\1/p' "$folder/verify.txt")
  [ -n "$played" ] || { cat "$folder/verify.txt"; exit 1; }
  awk "BEGIN { s = $end - $start; printf \"%-9d %8d %10.2f %12.0f %9.1fx\\n\", $clients, $played, s, $played / s, $played / s / 80 }"
done
