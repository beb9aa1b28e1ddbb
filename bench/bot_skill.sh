#!/bin/sh
# Whether the bot levels play apart: on every shipped map a team game of a stronger against a
# weaker team of 4 bots each (with the idle player on blue), played twice with the teams' colours
# swapped so that neither side gains from the idle player or its spawn points. The frags of the
# two levels' bots are summed over both matches. Played by bench/bot_play.cpp like bot_play.sh.
#
#   bench/bot_skill.sh [bot_play program] [minutes] [seed] [maps...]
#       defaults: build/bench/bot_play, 5, 1, every map in Data/Maps
#
# Columns per pairing (Hard against Easy, Insane against Hard): the stronger level's frags, the
# weaker's, and the stronger's share of both.
set -eu
. "$(dirname "$0")/bot_match_setup.sh"

frags() {  # statistics file, team number -> the frags of that team's bots
  awk -v team="$2" '
    function field(key,   i) { for (i = 2; i <= NF; i++) if (index($i, key "=") == 1) return substr($i, length(key) + 2); return "" }
    $1 == "soldier" && field("slot") != 0 && field("team") == team { sum += field("frags") }
    END { print sum + 0 }' "$1"
}

pairing() {  # map strong weak -> "strongFrags weakFrags"
  a="$folder/$1.$2-$3.txt"
  b="$folder/$1.$3-$2.txt"
  (cd "$folder" && "$program" "$1" team "$minutes" "$seed" "$a" 9 "$2" "$3" >/dev/null 2>&1)
  (cd "$folder" && "$program" "$1" team "$minutes" "$seed" "$b" 9 "$3" "$2" >/dev/null 2>&1)
  echo "$(($(frags "$a" 1) + $(frags "$b" 2))) $(($(frags "$a" 2) + $(frags "$b" 1)))"
}

share() { awk -v s="$1" -v w="$2" 'BEGIN { printf "%3.0f %%", (s + w) ? 100 * s / (s + w) : 0 }'; }

printf '%-12s %14s %6s   %14s %6s\n' map 'hard : easy' share 'insane : hard' share
for map in "$@"; do
  set -- $(pairing "$map" hard easy)
  he1=$1 he2=$2
  set -- $(pairing "$map" insane hard)
  printf '%-12s %6d : %-5d %6s   %6d : %-5d %6s\n' "$map" "$he1" "$he2" "$(share "$he1" "$he2")" "$1" "$2" "$(share "$1" "$2")"
done
