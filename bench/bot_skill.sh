#!/bin/sh
# Whether the bot levels play apart: on every shipped map a team game of a stronger against a
# weaker team of 4 bots each (with the idle player on blue), played twice with the teams' colours
# swapped so that neither side gains from the idle player or its spawn points. The frags of the
# two levels' bots are summed over both matches and over the seeds. Played by
# bench/bot_play.cpp like bot_play.sh.
#
#   [PAIRINGS="hard:easy ..."] [BOT_RULES=N] bench/bot_skill.sh [bot_play program] [minutes] [seeds] [maps...]
#       defaults: build/bench/bot_play, 5, 1, every map in Data/Maps (seeds as "1-4" or "1,5");
#       PAIRINGS picks the columns, BOT_RULES plays an earlier build's rules (see bot_play.cpp)
#
# Columns per pairing (Hard against Easy, Insane against Hard, and Normal against each other
# level): the stronger level's share of the frags of both. The last line sums every map.
set -eu
. "$(dirname "$0")/bot_match_setup.sh"

frags() {  # statistics file, team number -> the frags of that team's bots
  awk -v team="$2" '
    function field(key,   i) { for (i = 2; i <= NF; i++) if (index($i, key "=") == 1) return substr($i, length(key) + 2); return "" }
    $1 == "soldier" && field("slot") != 0 && field("team") == team { sum += field("frags") }
    END { print sum + 0 }' "$1"
}

pairing() {  # map strong weak -> "strongFrags weakFrags"
  strong=0 weak=0
  for seed in $seeds; do
    a="$folder/$1.$2-$3.$seed.txt"
    b="$folder/$1.$3-$2.$seed.txt"
    (cd "$folder" && "$program" "$1" team "$minutes" "$seed" "$a" 9 "$2" "$3" >/dev/null 2>&1)
    (cd "$folder" && "$program" "$1" team "$minutes" "$seed" "$b" 9 "$3" "$2" >/dev/null 2>&1)
    strong=$((strong + $(frags "$a" 1) + $(frags "$b" 2)))
    weak=$((weak + $(frags "$a" 2) + $(frags "$b" 1)))
  done
  echo "$strong $weak"
}

cell() {  # strong weak -> "strong:weak share"
  awk -v s="$1" -v w="$2" 'BEGIN { printf "%5d:%-5d %3.0f %%", s, w, (s + w) ? 100 * s / (s + w) : 0 }'
}

pairings=${PAIRINGS:-"hard:easy insane:hard normal:easy hard:normal insane:normal"}
printf '%-9s' map
for p in $pairings; do printf ' %17s' "$p"; done
echo
totals=""
for map in "$@"; do
  printf '%-9s' "$map"
  row=""
  for p in $pairings; do
    set -- $(pairing "$map" "${p%:*}" "${p#*:}")
    printf ' %s' "$(cell "$1" "$2")"
    row="$row $1 $2"
  done
  echo
  totals=$(echo "$totals" "$row" | awk -v k=$((2 * $(echo $pairings | wc -w))) '{ for (i = 1; i <= k; i++) s[i] = 0
    for (i = 1; i <= NF; i++) s[(i - 1) % k + 1] += $i; for (i = 1; i <= k; i++) printf "%d ", s[i] }')
done
printf '%-9s' all
set -- $totals
while [ $# -ge 2 ]; do printf ' %s' "$(cell "$1" "$2")"; shift 2; done
echo
