#!/usr/bin/env bash
# The release checks: the same source built twice gives the same kelvane.exe (32-bit) and the
# same .deb, byte for byte, and every place that shows the version shows the project's.
#
# The two builds differ in all that must not leak into the files: the folder (a different path
# and depth), the time (one after the other, and another time zone), the umask (022 and 077)
# and the user (root, then an ordinary user made for the purpose). Both build a copy of the
# working tree, with SOURCE_DATE_EPOCH from its commit. Prints one line per check and ends with
# "N passed, M failed". Needs root, for the second user.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
# shellcheck source=checks.sh
source "$root/scripts/checks.sh"

build_user=kelvane-build

if [[ $(id -u) -ne 0 ]]; then
    give_up "the release checks build as a second user and must run as root"
fi
ensure_packages git cmake make g++ pkg-config libgtkmm-4.0-dev python3 dpkg-dev g++-mingw-w64-i686-win32 &&
    # What dpkg-buildpackage needs: debhelper and the Build-Depends of debian/control.
    ensure_packages debhelper gettext libglib2.0-dev-bin pkgconf || {
    give_up "could not install the build packages"
}
# The icon: librsvg renders it from its SVG, icoutils packs the Windows icon.
ensure_packages librsvg2-bin icoutils || give_up "could not install the icon's tools"
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev || give_up "could not install libadwaita"
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib || give_up "could not install polib"
# The countdown's sounds: GSound, a Build-Depends of debian/control.
ensure_packages libgsound-dev || give_up "could not install GSound"
# The version check reads the exe's version resource with pefile.
ensure_packages python3-pefile || give_up "could not install pefile"
id -u "$build_user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --shell /usr/sbin/nologin "$build_user" || {
    give_up "could not make the build user $build_user"
}

# The checkout may belong to another user than root (a CI clone): git is told it is safe.
git() { command git -c safe.directory="$root" "$@"; }

# The working tree's files, tracked or new, as a fresh clone plus the changes would hold them.
copy_source() {
    local into=$1
    mkdir -p "$into"
    if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$root" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' path; do [[ -e $path ]] && printf '%s\0' "$path"; done |
            tar --null -T - -cf -) | tar -xf - -C "$into"
    else
        (cd "$root" && tar --exclude=./build --exclude=./dist -cf - .) | tar -xf - -C "$into"
    fi
}
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
fi
[[ -n $SOURCE_DATE_EPOCH ]] && export SOURCE_DATE_EPOCH

# A folder of the check's own, which the build user can enter wherever the tree lies.
work=$(mktemp -d /tmp/kelvane-release-check.XXXXXX)
chmod 0755 "$work"
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

first="$work/first/kelvane"
second="$work/second/a/deeper/folder/kelvane-copy"
echo "=== first build: root, umask 022, in $first"
copy_source "$first/src"
started=$(date -u +%T)
(umask 022 && TZ=UTC bash "$first/src/packaging/build.sh" "$first/src" "$first/build" >/dev/null 2>"$work/first.log")
first_status=$?
echo "=== second build: $build_user, umask 077, another time zone, in $second"
copy_source "$second/src"
chown -R "$build_user:" "$work/second"
(cd "$work/second" && runuser -u "$build_user" -- env -i PATH="$PATH" HOME="$work/second" \
    ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} TZ=Pacific/Kiritimati \
    bash -c 'umask 077 && bash "$0/src/packaging/build.sh" "$0/src" "$0/build"' "$second" \
    >/dev/null 2>"$work/second.log")
second_status=$?
echo "      first build started at $started UTC, second finished at $(date -u +%T) UTC"

built() {
    local status=$1 log=$2 dir=$3
    ((status == 0)) && [[ -s $dir/win32/bin/kelvane.exe ]] && compgen -G "$dir/deb/kelvane_*.deb" >/dev/null ||
        { tail -n 30 "$log" | sed 's/^/      /'; return 1; }
}
check "first build (root) makes kelvane.exe and the .deb" built $first_status "$work/first.log" "$first/build" &&
    check "second build ($build_user) makes kelvane.exe and the .deb" built $second_status "$work/second.log" \
        "$second/build" || finish

# Same bytes: the SHA-256 sums of both builds, side by side.
same_bytes() {
    local one=$1 two=$2 a b
    a=$(sha256sum <"$one" | cut -d' ' -f1)
    b=$(sha256sum <"$two" | cut -d' ' -f1)
    echo "      $a  first   $(stat -c %s "$one") bytes"
    echo "      $b  second  $(stat -c %s "$two") bytes"
    [[ $a == "$b" ]] || { cmp -l "$one" "$two" | wc -l | sed 's/^/      bytes that differ: /'; return 1; }
}
check "kelvane.exe: the same bytes from both builds" \
    same_bytes "$first/build/win32/bin/kelvane.exe" "$second/build/win32/bin/kelvane.exe"
first_deb=$(ls "$first"/build/deb/kelvane_*.deb)
second_deb=$(ls "$second"/build/deb/kelvane_*.deb)
check "$(basename "$first_deb"): the same name and bytes from both builds" \
    same_bytes "$first_deb" "$(dirname "$second_deb")/$(basename "$first_deb")"

# The PE header's time stamp is the commit's, not the build's.
pe_time_stamp() {
    python3 - "$first/build/win32/bin/kelvane.exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
(pe,) = struct.unpack_from("<I", data, 0x3C)
(stamp,) = struct.unpack_from("<I", data, pe + 8)
print(stamp)
PY
}
stamp_is_epoch() {
    local stamp
    stamp=$(pe_time_stamp)
    echo "      time stamp $stamp, SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH:-unset}"
    [[ -n ${SOURCE_DATE_EPOCH:-} && $stamp == "$SOURCE_DATE_EPOCH" ]]
}
check "kelvane.exe's PE header carries SOURCE_DATE_EPOCH as its time stamp" stamp_is_epoch

# Every version the user or a packager sees is the CMake project's.
echo "=== versions"
versions() {
    # Debian's python3, which sees pefile, whatever python3 comes first on the PATH.
    /usr/bin/python3 "$root/tests/release/check_versions.py" "$first/src" "$first/build" |
        sed 's/^/      /'
    return "${PIPESTATUS[0]}"
}
check "every version shown is the project version" versions
finish
