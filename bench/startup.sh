#!/bin/sh
# Time from launch to the first presented menu frame, headless, on both back ends: the median
# wall time and CPU time (all threads, dynamic loading included) over several runs with the
# shipped Data. The game is ended at that frame by a preloaded probe (built with
# -DQF_BUILD_BENCH=ON), so the shutdown is not counted.
#
#   bench/startup.sh [binary] [runs]     (defaults: build/quillfray, 15)
set -eu
binary=$(realpath "${1:-build/quillfray}")
runs=${2:-15}
here=$(dirname "$0")
probe=$(dirname "$binary")/bench/first_frame_probe.so
if [ ! -f "$probe" ]; then
  echo "$probe is missing: build with -DQF_BUILD_BENCH=ON" >&2
  exit 1
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$(realpath "$here/../Data")" "$folder/Data"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-8s %6s %12s %12s\n' renderer runs 'wall ms' 'CPU ms'
for renderer in -ogl -d3d; do
  : >"$folder/times"
  run=0
  while [ "$run" -lt "$runs" ]; do
    rm -f "$folder/probe"
    QF_LAUNCHED_NS=$(date +%s%N) QF_PROBE_OUT="$folder/probe" LD_PRELOAD="$probe" SDL_VIDEODRIVER=offscreen \
      SDL_AUDIODRIVER=dummy "$binary" "$renderer" --dir "$folder" --fixed-step --frames 1 >/dev/null 2>&1 || true
    if [ ! -s "$folder/probe" ]; then
      echo "no frame was presented with $renderer" >&2
      exit 1
    fi
    cat "$folder/probe" >>"$folder/times"
    run=$((run + 1))
  done
  wall=$(cut -d' ' -f1 "$folder/times" | median)
  cpu=$(cut -d' ' -f2 "$folder/times" | median)
  printf '%-8s %6d %12.1f %12.1f\n' "$renderer" "$runs" "$wall" "$cpu"
done
