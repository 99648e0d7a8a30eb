#!/usr/bin/env bash
# Start-up of the native Linux program against a bare gtkmm window of the same size, measured in
# one run: both built Release (build/bench-linux) and started in turn on a private Xvfb display
# with its own session bus, the order swapped every round. Each start is timed from the fork to
# the window being mapped and to its first drawing (XDamage). Prints every run, then the medians
# and the volume monitor that GIO gave the program.
# Usage: bash scripts/bench-linux.sh [ROUNDS]   (default 15)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
ensure_packages cmake make g++ pkg-config libgtkmm-4.0-dev adwaita-icon-theme libbenchmark-dev gettext \
    libx11-dev libxdamage-dev xvfb dbus at-spi2-core
# The icon: librsvg renders it from its SVG.
ensure_packages librsvg2-bin
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev
# The countdown's sounds: GSound to build with.
ensure_packages libgsound-dev

rounds=${1:-15}
build="$root/build/bench-linux"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVANE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kelvane bare_gtk_window window_startup -j"$(nproc)" >/dev/null

# A display of our own, and a session bus as a desktop has one.
display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
bus_pid=$(sed -n 2p <<<"$bus_info")
trap 'kill "$bus_pid" "$xvfb" 2>/dev/null || true' EXIT
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus_info")
export DISPLAY=":$display" GDK_BACKEND=x11
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

timer="$build/bench/window_startup"
kelvane=("$build/bin/kelvane")
# The bare window takes the size of Kelvane's, as the first (discarded) start shows it.
read -r _ _ width height _ < <("$timer" "${kelvane[@]}")
bare=("$build/bench/bare_gtk_window" "$width" "$height")
# The same window with GTK's own theme, not libadwaita's styles: what those cost at start.
gtk=("${bare[@]}" --gtk-theme)
# The bare window without its title bar, as it was timed before it had one: under this display,
# with no window manager, GTK draws none of its own, where a GNOME desktop has it on every window.
untitled=("${bare[@]}" --no-title-bar)
"$timer" "${bare[@]}" >/dev/null

results=$(mktemp)
trap 'rm -f "$results"; kill "$bus_pid" "$xvfb" 2>/dev/null || true' EXIT
printf '%-6s %-8s %9s %11s %13s %15s\n' round program "mapped ms" "drawn ms" "window" "peak RSS KiB"
for round in $(seq "$rounds"); do
    if ((round % 2)); then order=(kelvane bare gtk untitled); else order=(untitled gtk bare kelvane); fi
    for name in "${order[@]}"; do
        case $name in
            kelvane) command=("${kelvane[@]}") ;;
            bare) command=("${bare[@]}") ;;
            gtk) command=("${gtk[@]}") ;;
            untitled) command=("${untitled[@]}") ;;
        esac
        read -r mapped drawn w h rss < <("$timer" "${command[@]}")
        printf '%-6s %-8s %9s %11s %13s %15s\n' "$round" "$name" "$mapped" "$drawn" "${w}x$h" "$rss"
        echo "$name $mapped $drawn $rss" >>"$results"
        sleep 0.2
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "bare: an empty window of Kelvane's size with the title bar of a GNOME desktop, styled by libadwaita as"
echo "Kelvane is; gtk: the same in GTK's own theme; untitled: the bare window without a title bar"
for name in kelvane bare gtk untitled; do
    printf '%-8s median over %s starts: mapped %s ms, drawn %s ms, peak RSS %s KiB\n' "$name" "$rounds" \
        "$(awk -v n="$name" '$1 == n { print $2 }' "$results" | median)" \
        "$(awk -v n="$name" '$1 == n { print $3 }' "$results" | median)" \
        "$(awk -v n="$name" '$1 == n { print $4 }' "$results" | median)"
done
drawn_median() { awk -v n="$1" '$1 == n { print $3 }' "$results" | median; }
awk -v k="$(drawn_median kelvane)" -v b="$(drawn_median bare)" -v g="$(drawn_median gtk)" \
    -v u="$(drawn_median untitled)" 'BEGIN {
    printf "drawn, ratio of medians: %.3f to the bare window (goal <= 1.10), %.3f to the one in GTK'"'"'s own theme,", k / b, k / g
    printf " %.3f to the one without a title bar\n", k / u
}'

# Which volume monitor GIO gave the program: gvfs's udisks2 monitor claims to be the native one
# and is asked first, through D-Bus activation on this session bus; it reports itself
# unsupported where no udisks runs, and GIO then falls back to its plain Unix monitor. The
# answer is the monitor's own, asked again on the bus the program used.
volume_monitor() {
    if [[ -n ${GIO_USE_VOLUME_MONITOR:-} ]]; then
        echo "$GIO_USE_VOLUME_MONITOR (named by GIO_USE_VOLUME_MONITOR)"
        return
    fi
    local file name dbus answer
    for file in /usr/share/gvfs/remote-volume-monitors/*.monitor; do
        [[ -e $file ]] || continue
        grep -qx 'IsNative=true' "$file" || continue
        name=$(sed -n 's/^Name=//p' "$file")
        dbus=$(sed -n 's/^DBusName=//p' "$file")
        answer=$(timeout 10 gdbus call --session --dest "$dbus" --object-path /org/gtk/Private/RemoteVolumeMonitor \
            --method org.gtk.Private.RemoteVolumeMonitor.IsSupported 2>/dev/null || true)
        if [[ $answer == "(true,)" ]]; then
            echo "$name (gvfs, over udisks2)"
            return
        fi
        if [[ $answer == "(false,)" ]]; then answer="reported itself unsupported"; else answer="did not answer"; fi
        echo "GUnixVolumeMonitor (GIO's plain one: gvfs's $name was activated first and $answer)"
        return
    done
    echo "GUnixVolumeMonitor (GIO's plain one; no gvfs volume monitor installed)"
}
echo "volume monitor: $(volume_monitor)"

# The same starts on a desktop's storage stack, where udisks2 and gvfs's volume monitor already
# run with a card mounted, as when a user starts the program on a desktop.
echo
echo "=== on a desktop's storage stack (udev, udisks2, gvfs)"
ensure_packages --no-install-recommends udev udisks2 polkitd gvfs gvfs-daemons
# The Linux end-to-end suite's desk: one at a time on the machine, as its udev and loop devices are the machine's.
flock /tmp/kelvane-linux-e2e.lock /usr/bin/python3 "$root/bench/linux/desktop_startup.py" --rounds "$rounds" --timer "$timer" \
    --kelvane "${kelvane[0]}" --bare "$build/bench/bare_gtk_window"
