#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UBSan on) and runs each
# for the given number of seconds, seeded with the game's own files and the small hand-made
# files in fuzz/seeds. Prints each target's executions and coverage; stops at the first fault,
# leaving the input that caused it in build-fuzz/findings.
#   fuzz/run.sh 60            every target for a minute
#   fuzz/run.sh 60 map wav    only those targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
./.ci/install-packages fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQF_FUZZ=ON -DQF_BUILD_TESTS=OFF \
  -DQF_BUILD_TOOLS=OFF >/dev/null
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(map animation tga_texture tga_soft wav weapon_table script prefs bots chat binds
  sprite_table sound_table packet replay user_files snapshot)
cmake --build build-fuzz -j2 --target "${targets[@]/%/_fuzz}"

# Where each target's seeds come from besides fuzz/seeds.
declare -A data=(
  [map]="Data/Maps/*.qfm" [animation]="Data/*.qfv" [tga_texture]="Data/*.tga" [tga_soft]="Data/*.tga"
  [wav]="Data/Sound/Pop.wav Data/Sound/HitMan.wav" [weapon_table]="Data/QFwep.wtb" [script]="" [prefs]=""
  [bots]="Data/BotFiles/Bots.cfg" [chat]="Data/BotFiles/Chat.cfg Data/BotFiles/Response.cfg"
  [binds]="Data/binds.cfg" [sprite_table]="Data/QFgfx.gtb Data/QFents.etb" [sound_table]="Data/QFsnd.stb" [packet]=""
  [replay]="" [user_files]="" [snapshot]=""
)
declare -A seeds=([tga_texture]=tga [tga_soft]=tga)

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The targets rewrite their input file on every run: in memory that costs a third of the time
# it takes on a disk that allocates the blocks of a truncated file at once.
scratch=$PWD/build-fuzz
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
TMPDIR=$(mktemp -d "$scratch/quillfray-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p build-fuzz/findings
printf '%-14s %12s %10s %10s\n' target executions coverage features
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seedFolder=fuzz/seeds/${seeds[$target]:-$target}
  [ -d "$seedFolder" ] && cp -f "$seedFolder"/* "$corpus"/
  # shellcheck disable=SC2086 # the globs are meant to expand
  for file in ${data[$target]}; do cp -f "$file" "$corpus"/; done
  log=build-fuzz/$target.log
  if ! (cd "$TMPDIR" && "$OLDPWD/build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$OLDPWD/build-fuzz/findings/$target-" \
    "$OLDPWD/$corpus") >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz target $target found a fault; the input is in build-fuzz/findings" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  printf '%-14s %12s %10s %10s\n' "$target" "$runs" "${coverage:-?}" "${features:-?}"
done
