#!/bin/sh
# How well the bots play each shipped map: every map headless for a number of game minutes
# with the idle player and 8 bots, free-for-all, and once more as a team game on maps with
# team spawn points. One table from the match statistics (docs/match_statistics.md); the
# figures are over the bots only.
#
#   bench/bot_play.sh [binary] [minutes] [seed] [maps...]
#       defaults: build/quillfray, 5, 1, every map in Data/Maps
#
# Columns: falls (share of deaths that are falls), jet bursts, time holding a weapon other than
# the pistol, weapon powerups taken, weapon powerups on the map never taken, the highest point a
# bot reached (share of the map's height from its lowest floor), frags per bot-minute, and
# stuck lives (more than 20 s inside a 40-unit square while not lying in wait).
set -eu
binary=$(realpath "${1:-build/quillfray}")
minutes=${2:-5}
seed=${3:-1}
[ $# -gt 3 ] && shift 3 || set --
here=$(dirname "$0")
data=$(realpath "$here/../Data")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$data" "$folder/Data"
if [ $# -eq 0 ]; then
  set -- $(cd "$folder/Data/Maps" && ls *.qfm | sed 's/\.qfm$//')
fi

# Console open, a command typed (two frames a key) and run, console closed.
command_at() {  # frame command -> script lines; prints the frame after it
  enter=$(($1 + 4 + 2 * ${#2}))
  printf '%d key tap Grave\n%d type %s\n%d key tap Enter\n%d key tap Grave\n' "$1" $(($1 + 2)) "$2" "$enter" $((enter + 2))
}

play() {  # map mode -> the statistics file
  stats="$folder/$1.$2.txt"
  { command_at 5 "map $1 9 $2"; command_at 60 "fraglimit 100000"; } >"$folder/script.txt"
  # The game starts near frame 30; it then runs the asked minutes at 80 frames a second.
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" -d3d --dir "$folder" --fixed-step --seed "$seed" \
    --script "$folder/script.txt" --stats "$stats" --frames $((30 + minutes * 60 * 80)) >/dev/null 2>&1
  echo "$stats"
}

summarise() {  # statistics file -> one table row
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
      h = field("highest"); if (h != "-" && (best == "" || h + 0 < best + 0)) best = h
    }
    $1 == "powerup" && field("kind") == "weapon" { if (field("taken") == 0) { untaken++; names = names " " field("item") } }
    END {
      reach = (best == "" || bottom == top) ? 0 : 100 * (bottom - best) / (bottom - top)
      printf "%-16s %-4s %4.0f %% (%3d of %3d) %6d %6.0f %% %7d %5d%-14s %5.0f %% %6.2f %6d\n",
        title, mode, deaths ? 100 * fell / deaths : 0, fell, deaths, bursts, alive ? 100 * armed / alive : 0,
        weapons, untaken, names, reach, (bots && time) ? frags / (bots * time / 60) : 0, stuck
    }' "$1"
}

printf '%-16s %-4s %-19s %6s %8s %7s %-19s %7s %6s %6s\n' map mode "falls" jets armed weapons "untaken" reach "frag/m" stuck
for map in "$@"; do
  stats=$(play "$map" ffa)
  summarise "$stats"
  if grep -q '^spawns .* red=[1-9]' "$stats"; then
    summarise "$(play "$map" team)"
  fi
done
