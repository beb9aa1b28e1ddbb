#!/bin/sh
# What the bots' thinking costs: one game minute of 128 bots (and the idle player) on the large
# map at each level, played by bench/bot_play.cpp under callgrind, which counts the
# instructions spent inside the brain. Counted instructions, unlike times, do not depend on
# what else the machine runs. Needs valgrind.
#
#   bench/bot_brain_cost.sh [bot_play program] [map] [levels...]
#       defaults: build/bench/bot_play, expanse, easy normal hard insane
#
# Columns: the level, instructions in the brain per bot and frame.
set -eu
program=$(realpath "${1:-build/bench/bot_play}")
map=${2:-expanse}
[ $# -gt 2 ] && shift 2 || set -- easy normal hard insane
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$(dirname "$0")/../Data" "$folder/Data"
frames=4800  # one game minute
bots=128
printf '%-8s %12s\n' level 'per bot-frame'
for level in "$@"; do
  (cd "$folder" && valgrind --tool=callgrind --callgrind-out-file="$folder/cost.$level" --toggle-collect='BotThink*' \
    "$program" "$map" ffa 1 1 "$folder/stats.$level.txt" $((bots + 1)) "$level" >/dev/null 2>&1)
  total=$(sed -n 's/^summary: *//p;s/^totals: *//p' "$folder/cost.$level" | head -1)
  awk -v level="$level" -v total="$total" -v n=$((bots * frames)) 'BEGIN { printf "%-8s %12.0f\n", level, total / n }'
done
