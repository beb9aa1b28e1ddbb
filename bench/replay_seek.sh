#!/usr/bin/env bash
# How long a jump in a watched replay takes. A long game of bots on dm1 is recorded (no frag
# limit is reached), then watched in real time at 60 shown frames a second (a display with
# vsync): 3 seconds after opening it jumps to the middle, and 15 seconds after to 90 %, 10 %,
# the end, and by S and B. Each jump's time, from asking to arriving, is the game's own log
# line; so is the time the scout took to reach the end, where it did.
#
#   bench/replay_seek.sh [binary] [game minutes] [soldiers]   (defaults: build/quillfray, 10, 128)
# REPLAY=FILE watches that replay instead of recording one; KEEP=1 keeps the scratch folder.
set -euo pipefail
binary=$(realpath "${1:-build/quillfray}")
minutes=${2:-10}
soldiers=${3:-128}
here=$(dirname "$0")
data=$(realpath "$here/../Data")
folder=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$data" "$folder/Data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

replay=${REPLAY:-}
if [ -z "$replay" ]; then
  frames=$((minutes * 60 * 80 + 100))
  printf '5 key tap Grave\n7 type map dm1 %d\n40 key tap Enter\n42 key tap Grave\n60 key tap Grave\n62 type fraglimit 999999\n100 key tap Enter\n102 key tap Grave\n' \
    "$soldiers" >"$folder/record.txt"
  "$binary" --dir "$folder" --fixed-step --seed 1 -d3d --script "$folder/record.txt" --frames "$frames" >/dev/null 2>&1
  replay=$(ls "$folder"/Replays/*.qfr)
fi
replay=$(realpath "$replay")

# The bar runs from x 20 to 780 at the bottom edge; each jump is a click, or S / B. The
# script counts shown frames, 60 a second.
click() { printf '%d mouse %d 597\n%d button left down\n%d button left up\n' "$(($1 - 1))" "$2" "$1" "$(($1 + 1))"; }
{
  click 180 400
  click 900 704
  click 960 96
  click 1020 780
  printf '1080 key tap B\n1140 key tap B\n1200 key tap S\n'
} >"$folder/watch.txt"
"$binary" --dir "$folder" --fps-cap 60 -d3d --replay "$replay" --script "$folder/watch.txt" --frames 1260 \
  >/dev/null 2>&1 || true
echo "replay: $(du -h "$replay" | cut -f1)"
grep -o "The replay's scout reached its end in .*" "$folder/Log.txt" || echo "The scout did not reach the end while watched."
grep -o "The replay jumped to frame [0-9]* in [0-9.]* ms" "$folder/Log.txt"
