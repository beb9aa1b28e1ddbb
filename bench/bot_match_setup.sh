# Sourced by the bot benchmarks: reads their arguments [program] [minutes] [seeds] [maps...]
# into program, minutes and seeds, leaves the maps (every map in Data/Maps by default) as the
# positional parameters, and makes a scratch game folder, $folder, removed on exit. Seeds are
# one number, a list ("1,2,3") or a range ("1-4"); the tables sum their matches over all of them.
program=$(realpath "${1:-build/bench/bot_play}")
minutes=${2:-5}
seeds=$(echo "${3:-1}" | awk -F, '{
  for (i = 1; i <= NF; i++)
    if (split($i, r, "-") == 2) { for (s = r[1]; s <= r[2]; s++) printf "%d ", s } else printf "%d ", $i }')
[ $# -gt 3 ] && shift 3 || set --
data=$(realpath "$(dirname "$0")/../Data")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy, so that nothing the game writes reaches the repository.
cp -r "$data" "$folder/Data"
if [ $# -eq 0 ]; then
  set -- $(cd "$folder/Data/Maps" && ls *.qfm | sed 's/\.qfm$//')
fi
