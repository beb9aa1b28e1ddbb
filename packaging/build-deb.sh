#!/usr/bin/env bash
# Builds the Debian packages quillfray and quillfray-data from this tree, in a Release build of
# their own (build-deb/, Debian's layout and hardening flags), into the folder given (build-deb/
# unless one is named). Needs the build packages of .ci/install-packages.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$source/build-deb}")
build=$source/build-deb
# Every hardening Debian knows, as its own packages are built.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQF_BUILD_TESTS=OFF -DQF_BUILD_TOOLS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DQF_DATA_INSTALL_DIR=share/games/quillfray \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j2
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/*.deb
