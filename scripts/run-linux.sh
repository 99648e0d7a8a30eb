#!/usr/bin/env bash
# Builds the native Linux program (GTK 4) and starts it on this machine's display, from a fresh
# Debian 12 machine: installs CMake, the compiler, gtkmm, Python and librsvg (which renders the
# icon) when they are missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display: run this from a desktop session (or set DISPLAY)." >&2
    exit 1
fi

ensure_packages cmake make g++ pkg-config libgtkmm-4.0-dev adwaita-icon-theme python3 gettext
# The icon: librsvg renders it from its SVG.
ensure_packages librsvg2-bin
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev
# The countdown's sounds: GSound to build with, libcanberra's PulseAudio output to hear them.
ensure_packages libgsound-dev libcanberra-pulse

build="$root/build/linux"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kelvane -j"$(nproc)" >/dev/null
echo "Starting $build/bin/kelvane" >&2
exec "$build/bin/kelvane"
