#!/bin/sh
# A network game on the loopback address: a host and joiners (8 players by default) with bots
# filling the rest of 128 soldiers on dm1, all headless with the software renderer. Reports
# each machine's bytes sent and received a second of play, and the frames of play a second the
# host sustained (lockstep: the slowest machine sets the pace for everyone), then how fast the
# host's replay of the game plays without drawing: the simulation alone, on one core.
#
#   bench/net_play.sh [binary] [frames] [players] [soldiers] [port]   (defaults: build/quillfray, 1600, 8, 128, 24690)
set -eu
binary=$(realpath "${1:-build/quillfray}")
frames=${2:-1600}
players=${3:-8}
soldiers=${4:-128}
port=${5:-24690}
data=$(realpath "$(dirname "$0")/../Data")
top=$(mktemp -d)
pids=""
trap 'for pid in $pids; do kill "$pid" 2>/dev/null || true; done; rm -rf "$top"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# One folder each, with a copy of the data, so nothing the game writes reaches the repository.
# The console types one character a frame: "2 type host 24690" types "host 24690".
typed() { printf '%d key tap Grave\n%d type %s\n%d key tap Enter\n%d key tap Grave\n' "$1" $(($1 + 2)) "$2" \
  $(($1 + 4 + 2 * ${#2})) $(($1 + 6 + 2 * ${#2})); }
for n in $(seq 0 $((players - 1))); do
  mkdir -p "$top/$n"
  cp -r "$data" "$top/$n/Data"
done
typed 1 "host $port" >"$top/0/script.txt"
typed 40 "map dm1 $soldiers ffa" >>"$top/0/script.txt"
# The host holds fire and runs; the lobby waits for everyone without using frames.
printf '200 key down Space\n200 key down RightArrow\n' >>"$top/0/script.txt"
"$binary" --dir "$top/0" -d3d --fixed-step --seed 1 --wait-players "$players" --frames $((frames + 60)) \
  --script "$top/0/script.txt" >/dev/null 2>&1 &
host=$!
sleep 1
for n in $(seq 1 $((players - 1))); do
  typed 1 "connect 127.0.0.1 $port" >"$top/$n/script.txt"
  printf '300 key down Space\n300 key down LeftArrow\n' >>"$top/$n/script.txt"
  "$binary" --dir "$top/$n" -d3d --fixed-step --seed $((n + 1)) --frames 100000000 \
    --script "$top/$n/script.txt" >/dev/null 2>&1 &
  pids="$pids $!"
done
wait "$host"
# Each joiner plays out the frames the host sent, logs its totals and goes back to the menus.
for n in $(seq 1 $((players - 1))); do
  tries=0
  until grep -q "Network game over" "$top/$n/Log.txt" 2>/dev/null || [ $tries -ge 600 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
done

printf '%-8s %8s %9s %12s %12s %10s\n' machine frames seconds sent/s received/s frames/s
for n in $(seq 0 $((players - 1))); do
  line=$(grep "Network game over" "$top/$n/Log.txt" 2>/dev/null | tail -n 1)
  [ -n "$line" ] || { echo "machine $n logged no game" >&2; exit 1; }
  echo "$line" | sed 's/.*over: \([0-9]*\) frames in \([0-9.]*\) s, \([0-9]*\) bytes sent, \([0-9]*\) bytes received/\1 \2 \3 \4/' |
    awk -v n="$n" '{ play = $1 / 80; printf "%-8s %8d %9.2f %12.0f %12.0f %10.1f\n", (n == 0 ? "host" : "joiner" n), $1, $2, $3 / play, $4 / play, $1 / $2 }'
done
# The joiners idle in their menus now: stopped, so the replay has the machine to itself.
for pid in $pids; do kill "$pid" 2>/dev/null || true; done
wait
pids=""
replay=$(ls "$top"/0/Replays/*.qfr)
start=$(date +%s.%N)
"$binary" --dir "$top/0" --replay "$replay" --verify >"$top/verify.txt" 2>&1
end=$(date +%s.%N)
played=$(sed -n 's/^Replay in step: \([0-9]*\) frames.*/\1/p' "$top/verify.txt")
[ -n "$played" ] || { cat "$top/verify.txt"; exit 1; }
awk "BEGIN { s = $end - $start; printf \"host's replay, simulation only: %d frames in %.2f s, %.0f frames/s\\n\", $played, s, $played / s }"
