#!/usr/bin/env bash
# The Debian package of the Linux program, as a user gets it: dpkg-buildpackage of debian/ in a
# copy of the tree under build/deb (packaging/build-deb.sh), the source package and the binary
# ones, lintian's verdict on them, `apt-get install` of the .deb, checks of the installed files, the installed
# /usr/bin/kelvane through the end-to-end scenarios that start it (no_card: its window, texts and
# icon; german: the same in German), and `apt-get remove`, also when a step fails or the run is interrupted. Prints one line
# per check and ends with "N passed, M failed". Needs root, as apt-get and the suite do.
#
# A kelvane installed before the run is removed with the rest and then installed again, from
# this build.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
# shellcheck source=checks.sh
source "$root/scripts/checks.sh"

app_id=org.kelvane.Kelvane
icon_sizes=(16 24 32 48 64 128 256)
mapfile -t languages < <(grep -v '^#' "$root/po/LINGUAS")
build="$root/build/deb"
# Other installations on the machine may hold apt's lock for a while.
apt_options=(-y -q -o DPkg::Lock::Timeout=600)

if [[ $(id -u) -ne 0 ]]; then
    give_up "the package test installs a package and must run as root"
fi
ensure_packages cmake make g++ pkg-config libgtkmm-4.0-dev python3 dpkg-dev desktop-file-utils appstream lintian gettext &&
    # What dpkg-buildpackage needs: debhelper and the Build-Depends of debian/control.
    ensure_packages debhelper libglib2.0-dev-bin pkgconf || {
    give_up "could not install the build packages"
}
# The icon: librsvg renders it from its SVG.
ensure_packages librsvg2-bin || give_up "could not install librsvg"
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev || give_up "could not install libadwaita"
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib || give_up "could not install polib"
# The countdown's sounds: GSound, a Build-Depends of debian/control.
ensure_packages libgsound-dev || give_up "could not install GSound"

# apt-get, its output shown only when it fails.
quiet_apt() {
    local output
    output=$(DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" "$@" 2>&1) ||
        { echo "$output" | tail -n 20 | sed 's/^/      /'; return 1; }
}

was_installed=false
dpkg-query -W -f='${Status}' kelvane 2>/dev/null | grep -q "ok installed" && was_installed=true
installed=false
deb=
changes=
remove_package() {
    if $installed; then
        quiet_apt remove kelvane || return 1
        installed=false
    fi
}
restore() {
    remove_package
    if $was_installed && [[ -n $deb ]]; then
        quiet_apt install --reinstall "$deb"
    fi
}
trap restore EXIT
trap 'exit 130' INT TERM HUP

make_deb() {
    local made
    made=$(bash "$root/packaging/build-deb.sh" "$root" "$build" -j"$(nproc)") || return 1
    deb=$(grep '\.deb$' <<<"$made")
    changes=$(grep '\.changes$' <<<"$made")
    [[ -s $deb && -s $changes ]] && grep -q '^Architecture: source ' "$changes"
}
echo "=== building the package in $build"
check "dpkg-buildpackage makes the source package and kelvane_*.deb" make_deb || finish
echo "      $(basename "$deb"), $(basename "$changes")"

# dpkg-shlibdeps found the packages of the libraries the program links.
depends_on_libraries() {
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "      Depends: $depends"
    [[ $depends == *libgtkmm-4.0-* && $depends == *libglibmm-2.68-* && $depends == *libc6* ]]
}
check "the package depends on the libraries' packages (gtkmm, glibmm, libc)" depends_on_libraries

# Debian's own check of packages, on the .changes: the source package and the binary ones. No error
# and no warning (informational tags and pedantic ones are shown but do not fail). An override
# would go in debian/ with its reason; there is none.
lintian_clean() {
    local output
    output=$(lintian --display-info --pedantic --fail-on error,warning "$changes" 2>&1)
    local status=$?
    output=$(grep -v "^running with root privileges" <<<"$output")
    [[ -z $output ]] || echo "$output" | sed 's/^/      /'
    return $status
}
check "lintian $(basename "$changes") (source and binary packages): no errors, no warnings" lintian_clean

install_package() {
    quiet_apt install --reinstall "$deb" || return 1
    installed=true
}
check "apt-get install ./$(basename "$deb")" install_package || finish

expected_files() {
    echo /usr/bin/kelvane
    echo "/usr/share/applications/$app_id.desktop"
    echo "/usr/share/metainfo/$app_id.metainfo.xml"
    echo /usr/share/doc/kelvane/changelog.gz
    echo /usr/share/doc/kelvane/copyright
    echo /usr/share/man/man1/kelvane.1.gz
    for size in "${icon_sizes[@]}"; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    echo "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    echo /usr/share/kelvane/sounds/tick.wav
    echo /usr/share/kelvane/sounds/zero.wav
    for language in "${languages[@]}"; do
        echo "/usr/share/locale/$language/LC_MESSAGES/kelvane.mo"
    done
}
package_files() {
    local listed
    listed=$(dpkg -L kelvane | while read -r path; do [[ -d $path ]] || echo "$path"; done | sort)
    diff <(expected_files | sort) <(echo "$listed") >&2
}
check "dpkg -L kelvane: the program, desktop entry, metainfo, ${#icon_sizes[@]} icons and the scalable one, the countdown's two sounds, ${#languages[@]} translations, copyright, changelog and manual page, no more" package_files
all_present() {
    local path
    for path in $(expected_files); do
        [[ -s $path ]] || { echo "      missing or empty: $path" >&2; return 1; }
    done
    [[ -x /usr/bin/kelvane ]]
}
check "the installed files are there, the program executable" all_present
# Hints and warnings leave desktop-file-validate's exit status at 0: any of them fails.
desktop_entry_valid() {
    local output
    output=$(desktop-file-validate "/usr/share/applications/$app_id.desktop" 2>&1)
    [[ -z $output ]] || { echo "$output" | sed 's/^/      /'; return 1; }
}
check "desktop-file-validate /usr/share/applications/$app_id.desktop" desktop_entry_valid
metainfo_valid() {
    local output
    output=$(appstreamcli validate --no-net --strict "/usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
        { echo "$output" | sed 's/^/      /'; return 1; }
}
check "appstreamcli validate --no-net --strict /usr/share/metainfo/$app_id.metainfo.xml" metainfo_valid
translations_installed() {
    local output
    output=$(python3 "$root/tests/linux-install/check_installed_translations.py" --po-dir "$root/po" --prefix / \
        --desktop-file "usr/share/applications/$app_id.desktop" --metainfo "usr/share/metainfo/$app_id.metainfo.xml" \
        --locale-dir usr/share/locale 2>&1) || { echo "$output" | sed 's/^/      /'; return 1; }
}
check "every language's catalogue, desktop entry texts and metainfo texts are installed" translations_installed
# Not the whole DesktopIcons check: the system's hicolor folders hold other programs' icons too.
icons_valid() {
    local output sizes
    sizes=$(IFS=,; echo "${icon_sizes[*]}")
    output=$(python3 "$root/tests/res/check_icon.py" --svg "$root/src/res/icon/kelvane.svg" \
        --hicolor /usr/share/icons/hicolor --name "$app_id" --sizes "$sizes" \
        DesktopIcons.test_each_icon_is_an_rgba_png_of_its_size_with_sound_chunks \
        DesktopIcons.test_each_icon_is_the_svg_rendered_at_its_size \
        DesktopIcons.test_the_scalable_icon_is_the_svg 2>&1) ||
        { echo "$output" | sed 's/^/      /'; return 1; }
}
check "the installed icons are PNGs of their sizes, each the SVG rendered at its size, and the SVG itself" icons_valid

# The installed program started as a desktop would start it, read through the accessibility tree,
# in English and in German from its installed catalogue.
echo "=== /usr/bin/kelvane through the end-to-end scenarios no_card and german"
e2e_log=$(mktemp)
bash "$root/tests/linux-e2e/run.sh" "$build" --program /usr/bin/kelvane --only no_card,german --deadline 150 \
    --shots "$build/e2e-shots" 2>&1 | tee "$e2e_log"
e2e_summary=$(tail -n 1 "$e2e_log")
rm -f "$e2e_log"
if [[ $e2e_summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]] && ((BASH_REMATCH[1] + BASH_REMATCH[2] > 0)); then
    passed=$((passed + BASH_REMATCH[1]))
    failed=$((failed + BASH_REMATCH[2]))
else
    echo "FAIL  the end-to-end scenario did not run"
    failed=$((failed + 1))
fi

removed() {
    remove_package || return 1
    ! dpkg-query -W -f='${Status}' kelvane 2>/dev/null | grep -q "ok installed" && [[ ! -e /usr/bin/kelvane ]] &&
        [[ ! -e /usr/share/applications/$app_id.desktop ]]
}
check "apt-get remove kelvane takes its files away" removed
finish
