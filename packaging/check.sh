#!/usr/bin/env bash
# Checks the Debian packages as a distribution would: builds them (packaging/build-deb.sh),
# runs lintian on them, validates the desktop entry and the AppStream metainfo, makes a minimal
# Debian system with debootstrap, installs the packages there with apt and runs the installed
# game: --version, --help, a headless scripted game on each renderer, and a start without a
# sound device. Prints every check with what failed; the exit status is the number of failed
# checks. Run as root (debootstrap and chroot); needs lintian, debootstrap, desktop-file-utils
# and appstream.
#   packaging/check.sh [SUITE [MIRROR]]     bookworm and deb.debian.org unless named
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
suite=${1:-bookworm}
mirror=${2:-http://deb.debian.org/debian}
work=$source/build-deb/check
system=$work/$suite
failed=0

check() {  # NAME COMMAND...: runs the command, its output kept in $work/NAME.txt
  local name=$1
  shift
  if "$@" >"$work/$name.txt" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name (exit $?):"
    tail -n 25 "$work/$name.txt" | sed 's/^/        /'
    failed=$((failed + 1))
  fi
}

mkdir -p "$work"
echo "Building the packages..."
if ! "$source/packaging/build-deb.sh" "$work/packages" >"$work/build.txt" 2>&1; then
  tail -n 40 "$work/build.txt"
  echo "FAILED  build"
  exit 1
fi
packages=("$work"/packages/quillfray_*.deb "$work"/packages/quillfray-data_*.deb)
echo "Packages: ${packages[*]##*/}"

# lintian warns against running as root: the packages are read as nobody where nobody can.
lint=(lintian --pedantic --display-info --fail-on error,warning)
if [ "$(id -u)" -eq 0 ] && runuser -u nobody -- test -r "${packages[0]}" 2>/dev/null; then
  lint=(runuser -u nobody -- env HOME=/tmp "${lint[@]}")
fi
check lintian "${lint[@]}" "${packages[@]}"
if [ -s "$work/lintian.txt" ]; then
  echo "        lintian's findings, notes included:"
  sed 's/^/        /' "$work/lintian.txt"
else
  echo "        lintian found nothing, not even a note"
fi

unpacked=$work/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$work"/packages/quillfray_*.deb "$unpacked"
check desktop-entry desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
check metainfo appstreamcli validate --no-net --pedantic "$unpacked"/usr/share/metainfo/*.metainfo.xml

# A fresh minimal system each time, so nothing installed before hides a missing dependency.
echo "Making a minimal $suite system with debootstrap..."
mounted=""
cleanup() { [ -n "$mounted" ] && umount "$system/proc"; }
trap cleanup EXIT
rm -rf "$system"
if ! debootstrap --variant=minbase "$suite" "$system" "$mirror" >"$work/debootstrap.txt" 2>&1; then
  tail -n 20 "$work/debootstrap.txt"
  echo "FAILED  debootstrap"
  exit $((failed + 1))
fi
mount -t proc proc "$system/proc" && mounted=yes
cp "${packages[@]}" "$system/tmp/"
inside() { chroot "$system" env -i PATH=/usr/games:/usr/bin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
check apt-install inside sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/*.deb'
check version inside quillfray --version
check help inside quillfray --help

# A game on a map, a screenshot, and the way out, on each renderer.
cat >"$system/tmp/script.txt" <<'SCRIPT'
2 key tap Grave
4 type map dm1 4
30 key tap Enter
32 key tap Grave
150 key tap F12
SCRIPT
play() {  # RENDERER WORD
  local home=/tmp/home-$1
  inside sh -c "rm -rf $home && mkdir -p $home && HOME=$home SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    quillfray $2 --fixed-step --seed 1 --script /tmp/script.txt --console-log $home/console.txt --frames 200" ||
    return 1
  local log=$system$home/.local/state/quillfray/Log.txt
  cat "$log" "$system$home/console.txt"
  # The renderer asked for drew the game: no fatal error, no fall-back, the map, and a
  # screenshot of many colours (a black window gives one; 24-bit after an 18-byte header).
  local shot=$system$home/.local/share/quillfray/Screenshots/Screen0.tga
  if grep -q "FATAL ERROR\|software renderer instead" "$log"; then echo "the $1 renderer did not start"; return 1; fi
  grep -q "Load successful" "$system$home/console.txt" || { echo "the map did not load"; return 1; }
  [ -s "$shot" ] || { echo "no screenshot"; return 1; }
  [ "$(tail -c +19 "$shot" | od -An -v -tx1 -w3 | sort -u | wc -l)" -ge 16 ] ||
    { echo "the screenshot has fewer than 16 colours"; return 1; }
}
check game-opengl play opengl -ogl
check game-software play software -d3d

# No sound device in the chroot: one line of the game's own on the terminal, none of the sound
# libraries', and the game plays on.
silent() {
  inside sh -c 'mkdir -p /tmp/home-silent && HOME=/tmp/home-silent SDL_VIDEODRIVER=offscreen \
    quillfray -d3d --fixed-step --frames 20 2>/tmp/silent.txt' || return 1
  cat "$system/tmp/silent.txt"
  [ "$(wc -l <"$system/tmp/silent.txt")" -eq 1 ] && grep -q "^quillfray: no sound device" "$system/tmp/silent.txt"
}
check no-sound silent

echo "$failed check(s) failed; the output of each is in $work"
exit "$failed"
