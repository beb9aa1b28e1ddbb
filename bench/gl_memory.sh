#!/bin/sh
# Resident memory of the OpenGL back end drawing as fast as it can (headless, unpaced): the main
# menu, whose frames cost the game almost nothing, and a 128-soldier game. A driver that queues
# frames without waiting shows here as memory that climbs every second.
#
#   bench/gl_memory.sh [binary] [seconds]     (defaults: build/quillfray, 10)
set -eu
binary=$(realpath "${1:-build/quillfray}")
seconds=${2:-10}
here=$(dirname "$0")
folder=$(mktemp -d)
trap 'kill $game 2>/dev/null; rm -rf "$folder"' EXIT
cp -r "$(realpath "$here/../Data")" "$folder/Data"
printf '5 key tap Grave\n7 type map expanse 128\n40 key tap Enter\n42 key tap Grave\n' >"$folder/game.txt"

sample() {  # name options...: resident KiB after each second
  name=$1
  shift
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" -ogl --dir "$folder" --fixed-step --seed 1 \
    --frames 100000000 "$@" >/dev/null 2>&1 &
  game=$!
  printf '%-6s' "$name"
  for second in $(seq "$seconds"); do
    sleep 1
    printf ' %7s' "$(awk '/^VmRSS/ { print $2 }' "/proc/$game/status")"
  done
  printf '  KiB\n'
  kill $game
  wait $game 2>/dev/null || true
}

sample menu
sample game --script "$folder/game.txt"
