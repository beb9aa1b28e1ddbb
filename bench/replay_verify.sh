#!/usr/bin/env bash
# How fast --replay FILE --verify plays: game frames a second of headless playback (no
# drawing, no sound), and that as a multiple of real time (80 frames a second). A game of
# bots on dm1 is recorded first, with the player firing and running, then verified. The
# figures are taken per second of the process's own CPU time (user and system), which is what
# one core gives it; the wall time beside them shows how busy the machine was.
#
#   bench/replay_verify.sh [binary] [frames] [soldiers...]   (defaults: build/quillfray, 4800, 16 128)
set -euo pipefail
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

printf '%-9s %8s %8s %8s %12s %10s\n' soldiers frames wall_s cpu_s frames/s realtime
for clients in $soldiers; do
  rm -rf "$folder/Replays"
  printf '5 key tap Grave\n7 type map dm1 %d\n40 key tap Enter\n42 key tap Grave\n400 key down Space\n400 key down RightArrow\n' \
    "$clients" >"$folder/script.txt"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --dir "$folder" --fixed-step --seed 1 -d3d \
    --script "$folder/script.txt" --frames "$frames" >/dev/null 2>&1
  replay=$(ls "$folder"/Replays/*.qfr)
  TIMEFORMAT='%R %U %S'
  { time "$binary" --dir "$folder" --replay "$replay" --verify >"$folder/verify.txt" 2>&1 || true; } 2>"$folder/time.txt"
  read -r wall user system <"$folder/time.txt"
  played=$(sed -n 's/^Replay in step: \([0-9]*\) frames.*/\1/p' "$folder/verify.txt")
  [ -n "$played" ] || { cat "$folder/verify.txt"; exit 1; }
  awk -v n="$clients" -v f="$played" -v w="$wall" -v u="$user" -v s="$system" \
    'BEGIN { c = u + s; printf "%-9d %8d %8.2f %8.2f %12.0f %9.1fx\n", n, f, w, c, f / c, f / c / 80 }'
done
