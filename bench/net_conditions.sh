#!/bin/sh
# Network play over a line with delay, jitter and loss: a host and one joiner (2 humans, 2 bots
# on dm1) through a UDP relay on the loopback address, in real time with the software renderer,
# for each round trip 0/50/100/150 ms and loss 0/2/10 % with +-20 ms jitter. Both hold keys so
# their inputs change. Per line of conditions: the input delay, the frames of play a second
# (the slower machine), freezes over 100 ms a minute and the longest gap between frames played
# (the worse machine), bytes a second sent by the host and by the joiner, whether the joiner
# was dropped before the end, the share of the joiner's shown frames that drew a newer frame of
# play, and the shown frames of both that drew the wait. The delay is the one at the end, with
# the least and most in play.
#
#   bench/net_conditions.sh [binary] [relay] [seconds] [port]
#   (defaults: build-test/quillfray, udp_relay beside the tests of that build, 40, 24700)
# ROUND_TRIPS="0 50" LOSSES="2" narrow the table; JOINER_FPS=60 has the joiner draw 60 frames a
# second (a display with vsync) instead of 144.
set -eu
binary=$(realpath "${1:-build-test/quillfray}")
relay=$(realpath "${2:-$(dirname "$binary")/tests/udp_relay}")
seconds=${3:-40}
port=${4:-24700}
round_trips=${ROUND_TRIPS:-0 50 100 150}
losses=${LOSSES:-0 2 10}
jitter=20
joiner_fps=${JOINER_FPS:-144}
data=$(realpath "$(dirname "$0")/../Data")
top=$(mktemp -d)
pids=""
trap 'for pid in $pids; do kill "$pid" 2>/dev/null || true; done; rm -rf "$top"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

typed() { printf '%d key tap Grave\n%d type %s\n%d key tap Enter\n%d key tap Grave\n' "$1" $(($1 + 2)) "$2" \
  $(($1 + 4 + 2 * ${#2})) $(($1 + 6 + 2 * ${#2})); }
# Held keys that change every few seconds, so the inputs sent change as in play.
moves() {
  frame=$1
  while [ "$frame" -lt $((seconds * 160)) ]; do
    printf '%d key down %s\n%d key up %s\n%d key down Space\n%d key up Space\n' "$frame" "$2" $((frame + 200)) "$2" \
      $((frame + 250)) $((frame + 400))
    printf '%d key down %s\n%d key up %s\n%d key tap Numpad0\n' $((frame + 450)) "$3" $((frame + 650)) "$3" \
      $((frame + 700))
    frame=$((frame + 800))
  done
}
for n in host joiner; do
  mkdir -p "$top/$n"
  cp -r "$data" "$top/$n/Data"
done

# The Log.txt line "Network game over: F frames in S s, B bytes sent, R bytes received, N freezes
# over 100 ms, longest gap L ms" as "F S B R N L".
# Builds that say how the frames shown went add "of H frames shown D drew a newer frame of play and
# W the wait": "H D W" follows, or "- - -".
totals() {
  sed -n 's/.*over: \([0-9]*\) frames in \([0-9.]*\) s, \([0-9]*\) bytes sent, \([0-9]*\) bytes received, \([0-9]*\) freezes over [0-9]* ms, longest gap \([0-9]*\) ms\(.*\)/\1 \2 \3 \4 \5 \6 \7/p' "$1" |
    tail -n 1 | sed 's/ ; of \([0-9]*\) frames shown \([0-9]*\) drew a newer frame of play and \([0-9]*\) the wait.*/ \1 \2 \3/; t; s/ *$/ - - -/'
}

printf '%6s %5s %10s %8s %11s %10s %9s %9s %8s %7s %6s\n' rtt/ms loss% delay frames/s freezes/min longest/ms host-B/s \
  join-B/s dropped newer% waits
for rtt in $round_trips; do
  for loss in $losses; do
    port=$((port + 2))
    rm -rf "$top/host/Log.txt" "$top/joiner/Log.txt" "$top/host/Replays" "$top/joiner/Replays"
    "$relay" $((port + 1)) "$port" $((rtt / 2)) "$jitter" "$loss" >/dev/null 2>&1 &
    relay_pid=$!
    pids="$relay_pid"
    { typed 1 "host $port"; typed 40 "map dm1 4 ffa"; moves 300 RightArrow LeftArrow; } >"$top/host/script.txt"
    { typed 1 "connect 127.0.0.1 $((port + 1))"; moves 300 LeftArrow RightArrow; } >"$top/joiner/script.txt"
    "$binary" --dir "$top/host" -d3d --seed 1 --wait-players 2 --script "$top/host/script.txt" >/dev/null 2>&1 &
    host=$!
    sleep 1
    "$binary" --dir "$top/joiner" -d3d --seed 2 --fps-cap "$joiner_fps" --script "$top/joiner/script.txt" \
      >/dev/null 2>&1 &
    joiner=$!
    pids="$relay_pid $host $joiner"
    tries=0
    until grep -q "Network game on" "$top/joiner/Log.txt" 2>/dev/null || [ $tries -ge 300 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    sleep "$seconds"
    # Dropped before the end, not by the end itself.
    dropped=no
    grep -q "has left\|timed out\|was dropped\|out of step" "$top/host/Log.txt" "$top/joiner/Log.txt" 2>/dev/null &&
      dropped=yes
    kill -TERM "$host" "$joiner" 2>/dev/null || true
    wait "$host" "$joiner" 2>/dev/null || true
    kill -TERM "$relay_pid" 2>/dev/null || true
    wait "$relay_pid" 2>/dev/null || true
    pids=""
    delay=$(sed -n 's/.*input delay \([0-9]*\) frames.*/\1/p' "$top/host/Log.txt" | tail -n 1)
    range=$(sed -n 's/.*input delay [0-9]* frames at the end, \([0-9]*\) to \([0-9]*\) in play.*/ (\1-\2)/p' \
      "$top/host/Log.txt" | tail -n 1)
    delay="$delay$range"
    h=$(totals "$top/host/Log.txt")
    j=$(totals "$top/joiner/Log.txt")
    if [ -z "$h" ] || [ -z "$j" ]; then
      printf '%6s %5s %10s   no game played\n' "$rtt" "$loss" "${delay:--}"
      continue
    fi
    echo "$h $j" | awk -v rtt="$rtt" -v loss="$loss" -v delay="${delay:--}" -v dropped="$dropped" '{
      hf = $2 > 0 ? $1 / $2 : 0; jf = $11 > 0 ? $10 / $11 : 0
      fps = hf < jf ? hf : jf
      hm = $2 > 0 ? $5 * 60 / $2 : 0; jm = $11 > 0 ? $14 * 60 / $11 : 0
      freezes = hm > jm ? hm : jm
      longest = $6 > $15 ? $6 : $15
      newer = $16 == "-" ? "-" : sprintf("%.0f", $16 > 0 ? 100 * $17 / $16 : 0)
      waits = $9 == "-" ? "-" : $9 + $18
      printf "%6d %5d %10s %8.1f %11.1f %10d %9.0f %9.0f %8s %7s %6s\n", rtt, loss, delay, fps, freezes, longest, $3 / $2,
        $12 / $11, dropped, newer, waits
    }'
  done
done
