# Sourced by the bot benchmarks: reads their arguments [program] [minutes] [seed] [maps...]
# into program, minutes and seed, leaves the maps (every map in Data/Maps by default) as the
# positional parameters, and makes a scratch game folder, $folder, removed on exit.
program=$(realpath "${1:-build/bench/bot_play}")
minutes=${2:-5}
seed=${3:-1}
[ $# -gt 3 ] && shift 3 || set --
data=$(realpath "$(dirname "$0")/../Data")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$data" "$folder/Data"
if [ $# -eq 0 ]; then
  set -- $(cd "$folder/Data/Maps" && ls *.qfm | sed 's/\.qfm$//')
fi
