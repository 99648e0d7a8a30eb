#!/usr/bin/env bash
# Builds Kelvane and starts it under Wine on this machine's display, from a fresh Debian 12
# machine: installs MinGW-w64, Wine (with wine32) and CMake when they are missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"

if [[ -z ${DISPLAY:-} ]]; then
    echo "No display: run this from a desktop session (or set DISPLAY)." >&2
    exit 1
fi

ensure_packages cmake make g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386
# The icon: librsvg renders it from its SVG, icoutils packs the Windows icon.
ensure_packages librsvg2-bin icoutils
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib

# The program is 32-bit; a machine whose Wine cannot run 32-bit code gets the 64-bit build.
if wine_runs_32bit; then
    build="$root/build/win32" toolchain="$root/cmake/mingw-i686.cmake" loader=wine
else
    build="$root/build/win64" toolchain="$root/cmake/mingw-x86_64.cmake" loader=/usr/lib/wine/wine64
    echo "Wine cannot run 32-bit programs here: starting the 64-bit build." >&2
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kelvane -j"$(nproc)" >/dev/null
echo "Starting $build/bin/kelvane.exe" >&2
WINEDEBUG=${WINEDEBUG:--all} exec "$loader" "$build/bin/kelvane.exe"
