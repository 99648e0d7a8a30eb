#!/usr/bin/env bash
# Installs Kelvane for Linux on Debian or Ubuntu: installs the build packages that are missing,
# builds the program (Release, in build/deb), makes its Debian package (the `deb` target) and installs
# that with apt-get, which also brings the libraries it needs. `apt-get remove kelvane` takes it
# away again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"

ensure_packages cmake make g++ pkg-config libgtkmm-4.0-dev python3 dpkg-dev gettext
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib

build="$root/build/deb"
rm -f "$build"/kelvane_*.deb
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target deb -j"$(nproc)" >/dev/null
deb=$(ls "$build"/kelvane_*.deb)

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "Installing $deb" >&2
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --reinstall "$deb"
echo "Kelvane is installed: start it from the applications menu, or run kelvane." >&2
