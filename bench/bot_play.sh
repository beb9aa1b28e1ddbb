#!/bin/sh
# How well the bots play each shipped map: every map for a number of game minutes with the
# idle player and 8 bots, free-for-all, and once more as a team game on maps with team spawn
# points. The matches are played by bench/bot_play.cpp (the game's own frame, without a window,
# at full speed); the table comes from their match statistics (docs/match_statistics.md), over
# the bots only, summed over the seeds.
#
#   [LEVEL=easy|normal|hard|insane] bench/bot_play.sh [bot_play program] [minutes] [seeds] [maps...]
#       defaults: normal, build/bench/bot_play, 5, 1, every map in Data/Maps
#   (build it with -DQF_BUILD_BENCH=ON, target bot_play; seeds as "1-4" or "1,5")
#
# Columns: falls (share of deaths that are falls), jet bursts, time holding a weapon other than
# the pistol, weapon powerups taken, weapon powerups on the map never taken, the highest point a
# bot reached (share of the map's height above its lowest floor), frags and deaths per
# bot-minute, and stuck lives (more than 20 s inside a 40-unit square while not lying in wait).
set -eu
. "$(dirname "$0")/bot_match_setup.sh"

level=${LEVEL:-normal}

play() {  # map mode -> the statistics files, one per seed
  for seed in $seeds; do
    stats="$folder/$1.$2.$seed.txt"
    (cd "$folder" && "$program" "$1" "$2" "$minutes" "$seed" "$stats" 9 "$level" >/dev/null 2>&1)
    echo "$stats"
  done
}

summarise() {  # statistics files -> one table row
  awk '
    function field(key,   i) { for (i = 2; i <= NF; i++) if (index($i, key "=") == 1) return substr($i, length(key) + 2); return "" }
    function listed(list, name,   n, parts, i, kv) {
      n = split(list, parts, ","); for (i = 1; i <= n; i++) { split(parts[i], kv, ":"); if (kv[1] == name) return kv[2] } return 0
    }
    function listsum(list,   n, parts, i, kv, sum) {
      sum = 0; n = split(list, parts, ","); for (i = 1; i <= n; i++) { split(parts[i], kv, ":"); sum += kv[2] } return sum
    }
    $1 == "map" { sub(/^map /, ""); title = $0 }
    $1 == "mode" { mode = $2 }
    $1 == "time" { time = $2 }
    $1 == "extent" { top = $3; bottom = $5 }
    $1 == "soldier" && field("slot") != 0 {
      bots++; deaths += field("deaths"); fell += field("fell"); bursts += field("jetbursts")
      alive += field("alive"); held = field("held"); armed += listsum(held) - listed(held, "Platinum")
      weapons += listed(field("powerups"), "weapon"); frags += field("frags"); stuck += field("stuck")
      botminutes += time / 60
      h = field("highest"); if (h != "-" && (best == "" || h + 0 < best + 0)) best = h
    }
    $1 == "powerup" && field("kind") == "weapon" { k = field("index"); taken[k] += field("taken"); item[k] = field("item"); if (k + 1 > items) items = k + 1 }
    END {
      for (i = 0; i < items; i++) if ((i in taken) && taken[i] == 0) { untaken++; names = names " " item[i] }
      reach = (best == "" || bottom == top) ? 0 : 100 * (bottom - best) / (bottom - top)
      printf "%-16s %-4s %4.0f %% (%3d of %4d) %6d %6.0f %% %7d %7d %5.0f %% %6.2f %7.2f %6d  %s\n",
        title, mode, deaths ? 100 * fell / deaths : 0, fell, deaths, bursts, alive ? 100 * armed / alive : 0,
        weapons, untaken, reach, botminutes ? frags / botminutes : 0, botminutes ? deaths / botminutes : 0, stuck, names
    }' "$@"
}

printf '%-16s %-4s %-20s %6s %8s %7s %7s %7s %6s %7s %6s %s\n' map mode falls jets armed weapons untaken reach frag/m death/m stuck 'never taken'
for map in "$@"; do
  stats=$(play "$map" ffa)
  summarise $stats
  if grep -q '^spawns .* red=[1-9]' $(echo "$stats" | head -1); then
    summarise $(play "$map" team)
  fi
done
