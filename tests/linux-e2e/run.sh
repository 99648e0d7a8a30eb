#!/usr/bin/env bash
# The native Linux program's end-to-end suite: usage  run.sh BUILD_DIR [options of run_linux_e2e.py]
# Installs what it needs on a fresh Debian 12 machine and must run as root (it mounts card images).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../../scripts/packages.sh
source "$here/../../scripts/packages.sh"

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIPPED: the Linux end-to-end suite mounts card images and must run as root"
    exit 77
fi

ensure_locale de_DE.UTF-8 &&
    ensure_packages python3 python3-pyatspi python3-gi gir1.2-atspi-2.0 at-spi2-core dbus libglib2.0-bin \
    xvfb x11-utils xdotool imagemagick e2fsprogs dosfstools fusefat libfaketime gettext &&
    # librsvg renders the icon's SVG that the window's icon is compared with.
    ensure_packages librsvg2-bin &&
    # Glyphs of every language of the lane "languages": Arabic, Persian and Hebrew (DejaVu), Thai
    # (Loma), Devanagari (Lohit), Japanese, Korean and Chinese (WenQuanYi).
    ensure_packages fonts-dejavu-core fonts-tlwg-loma-ttf fonts-lohit-deva fonts-wqy-microhei &&
    ensure_packages --no-install-recommends udev udisks2 polkitd gvfs gvfs-daemons &&
    # The lane "sounds": a sound server with a null sink, its recorder, the program's sound
    # output (libcanberra's PulseAudio backend) and the desktop's event-sounds setting.
    ensure_packages --no-install-recommends pulseaudio pulseaudio-utils libcanberra-pulse gsettings-desktop-schemas || {
    echo "FAIL  could not install the suite's packages"
    echo "0 passed, 1 failed"
    exit 1
}

# Debian's python3-pyatspi is for the system's interpreter, whatever python3 comes first on the PATH.
# One run on the machine at a time: the desktop lane's udev and loop devices are the machine's.
exec flock /tmp/kelvane-linux-e2e.lock /usr/bin/python3 "$here/run_linux_e2e.py" "$@"
