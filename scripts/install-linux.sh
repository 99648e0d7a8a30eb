#!/usr/bin/env bash
# Installs Kelvane for Linux on Debian or Ubuntu: installs the build packages that are missing,
# builds its Debian package with dpkg-buildpackage (packaging/build-deb.sh, in build/deb) and
# installs that with apt-get, which also brings the libraries it needs. `apt-get remove kelvane`
# takes it away again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"

ensure_packages cmake make g++ pkg-config libgtkmm-4.0-dev python3 dpkg-dev gettext
# The icon: librsvg renders it from its SVG.
ensure_packages librsvg2-bin
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev
# What dpkg-buildpackage needs: debhelper and the Build-Depends of debian/control.
ensure_packages debhelper libglib2.0-dev-bin pkgconf
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib
# The countdown's sounds: GSound, a Build-Depends of debian/control.
ensure_packages libgsound-dev

deb=$(bash "$root/packaging/build-deb.sh" "$root" "$root/build/deb" -b -j"$(nproc)" | grep '\.deb$')

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "Installing $deb" >&2
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --reinstall "$deb"
echo "Kelvane is installed: start it from the applications menu, or run kelvane." >&2
