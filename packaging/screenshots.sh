#!/usr/bin/env bash
# Redraws the screenshots the AppStream metainfo shows (docs/screenshot_*.png): the game itself
# plays a scripted match headless and takes each shot with F12; convert (imagemagick) turns the
# TGA into PNG.
#   packaging/screenshots.sh build/quillfray
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:?the game program, e.g. build/quillfray}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {  # NAME FRAMES CONSOLE-COMMAND...: types each command, then F12 at the last frame
  local name=$1 frames=$2 frame=2
  shift 2
  mkdir -p "$work/$name"
  cp -r "$source/Data" "$work/$name/Data"
  for command in "$@"; do
    printf '%d key tap Grave\n%d type %s\n%d key tap Enter\n%d key tap Grave\n' \
      "$frame" $((frame + 2)) "$command" $((frame + 4 + 2 * ${#command})) $((frame + 6 + 2 * ${#command}))
    frame=$((frame + 10 + 2 * ${#command}))
  done >"$work/$name/script.txt"
  echo "$frames key tap F12" >>"$work/$name/script.txt"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --dir "$work/$name" --fixed-step --seed 7 \
    --script "$work/$name/script.txt" --frames $((frames + 5))
  convert -auto-orient "$work/$name/Screenshots/Screen0.tga" "$source/docs/screenshot_$name.png"
}

shoot battle 1400 "map expanse 16"
shoot team 1600 "map forts 12 team"
ls -l "$source"/docs/screenshot_*.png
