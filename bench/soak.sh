#!/usr/bin/env bash
# A long headless game that must neither fault nor grow: 128 soldiers on the largest map at full
# effects, the player in god mode with every weapon, firing in bursts, changing weapons and
# toggling slow motion, for MINUTES of game time at --fixed-step (80 frames a game second).
# Prints the game's resident memory at the end of every game minute and the growth from the
# 10th minute (or the first, for short runs) to the last.
#
#   bench/soak.sh [MINUTES] [BINARY] [OPTION...]   (defaults: 60, build/quillfray; options go to
#                                                   the game, e.g. -d3d for the software renderer)
#
# Judge memory on a Release build: a sanitizer build keeps freed memory aside by design. Under a
# sanitizer build (build-asan/quillfray) the run fails on the first report.
set -euo pipefail
minutes=${1:-60}
binary=$(realpath "${2:-build/quillfray}")
gameOptions=("${@:3}")
here=$(dirname "$0")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$here/../Data" "$folder/Data"

perMinute=$((80 * 60))
frames=$((minutes * perMinute + 800))
{
  echo "5 key tap Grave"
  echo "7 type map expanse 128"
  echo "40 key tap Enter"
  # No winner ends the game: 128 soldiers reach the usual limit within seconds.
  echo "42 type fraglimit 1000000"
  echo "62 key tap Enter"
  echo "64 key tap Grave"
  # Everybody spawns about 300 frames in; the player needs to be alive for god mode and weapons.
  echo "400 key tap Grave"
  echo "402 type god"
  echo "412 key tap Enter"
  echo "414 type give all"
  echo "434 key tap Enter"
  echo "436 key tap Grave"
  for ((minute = 1; minute <= minutes; minute++)); do
    start=$(((minute - 1) * perMinute + 500))
    # Bursts of fire with every weapon in turn, and slow motion on for part of each minute.
    for ((burst = 0; burst < 8; burst++)); do
      at=$((start + burst * 500))
      echo "$at key down Space"
      echo "$((at + 200)) key up Space"
      echo "$((at + 220)) key tap RightShift"
    done
    echo "$((start + 1000)) key tap X"
    echo "$((start + 2000)) key tap X"
    # A console line marks the end of each game minute for the memory sampler.
    end=$((minute * perMinute))
    echo "$((end - 30)) key tap Grave"
    echo "$((end - 28)) type fraglimit"
    echo "$((end - 8)) key tap Enter"
    echo "$((end - 6)) key tap Grave"
  done
} >"$folder/script.txt"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --dir "$folder" --fixed-step --seed 1 \
  --script "$folder/script.txt" --console-log "$folder/console.txt" --frames "$frames" "${gameOptions[@]}" \
  >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
game=$!

rss() { awk '/^VmRSS/ { print $2 }' "/proc/$game/status" 2>/dev/null || echo 0; }
samples=()
printf '%6s %10s\n' minute rss_kib
while kill -0 "$game" 2>/dev/null; do
  marks=$(grep -c '^fraglimit: ' "$folder/console.txt" 2>/dev/null || true)
  while [ "${#samples[@]}" -lt "${marks:-0}" ]; do
    samples+=("$(rss)")
    printf '%6d %10s\n' "${#samples[@]}" "${samples[-1]}"
  done
  sleep 0.2
done
status=0
wait "$game" || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$folder/stderr.txt"
  echo "the game ended with status $status" >&2
  exit 1
fi
[ "${#samples[@]}" -ge "$minutes" ] || { echo "the game ended after ${#samples[@]} of $minutes minutes" >&2; exit 1; }
from=$((${#samples[@]} >= 10 ? 10 : 1))
first=${samples[$((from - 1))]}
last=${samples[-1]}
awk -v a="$first" -v b="$last" -v m="$from" -v n="${#samples[@]}" \
  'BEGIN { printf "growth from minute %d to %d: %.2f %%\n", m, n, (b - a) * 100 / a }'
