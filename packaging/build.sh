#!/usr/bin/env bash
# Builds what a release offers from a source tree: the 32-bit kelvane.exe (Release, with the
# MinGW-w64 cross-compilers) and the Debian package of the Linux program (dpkg-buildpackage,
# through build-deb.sh), nothing else.
#
# Usage: build.sh SOURCE_DIR BUILD_DIR
# Leaves BUILD_DIR/win32/bin/kelvane.exe and BUILD_DIR/deb/kelvane_<version>_<arch>.deb; prints
# their paths. SOURCE_DATE_EPOCH from the environment is every time stamp's, when it is set, else
# both take the commit's time (cmake/ReproducibleBuild.cmake).
set -euo pipefail

source=$(cd "$1" && pwd)
mkdir -p "$2"
build=$(cd "$2" && pwd)
jobs=${KELVANE_JOBS:-2}

cmake -S "$source" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/win32" --target kelvane -j"$jobs" >/dev/null
bash "$source/packaging/build-deb.sh" "$source" "$build/deb" -b -j"$jobs" >/dev/null

echo "$build/win32/bin/kelvane.exe"
ls "$build"/deb/kelvane_*.deb
