#!/usr/bin/env bash
# Makes the Debian package of the Linux program from a built tree, the same bytes on every
# build of the same commit: files installed into a scratch root, stripped, with the copyright
# file, changelog and manual page, modes set whatever the umask, every time stamp at
# SOURCE_DATE_EPOCH, and dpkg-deb with root as the owner of every file. The dependencies are
# the packages of the shared libraries the program links, found by dpkg-shlibdeps.
#
# Usage: make-deb.sh BUILD_DIR CONTROL_TEMPLATE MAN_PAGE SOURCE_DIR SOURCE_DATE_EPOCH
# Writes BUILD_DIR/kelvane_<version>_<architecture>.deb and prints its path.
set -euo pipefail

build=$(cd "$1" && pwd) control_template=$2 man_page=$3 source=$4
export SOURCE_DATE_EPOCH=$5
umask 022
export LC_ALL=C.UTF-8 TZ=UTC

work="$build/deb-work"
rootfs="$work/root"
rm -rf "$work"
mkdir -p "$rootfs"

DESTDIR="$rootfs" cmake --install "$build" --prefix /usr --strip >/dev/null
# What `strip` leaves of no use at run time, as Debian's own packaging removes it.
strip --remove-section=.comment --remove-section=.note "$rootfs/usr/bin/kelvane"

doc="$rootfs/usr/share/doc/kelvane"
mkdir -p "$doc" "$rootfs/usr/share/man/man1"
maintainer=$(sed -n 's/^Maintainer: //p' "$control_template")
python3 "$source/packaging/debian/changelog.py" "$source/NEWS" "$maintainer" "$doc/changelog"
gzip -9n "$doc/changelog"
gzip -9n <"$man_page" >"$rootfs/usr/share/man/man1/kelvane.1.gz"
# The licence in Debian's machine-readable copyright format, from LICENSE, its one text.
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: Kelvane"
    echo "Upstream-Contact: $maintainer"
    echo
    echo "Files: *"
    echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")"
    echo "License: Expat"
    sed -n '/^Permission/,$p' "$source/LICENSE" | sed -e 's/^$/./' -e 's/^/ /'
} >"$doc/copyright"

# Tags that lintian is told to accept, each with its reason in the file.
if [[ -s $source/packaging/debian/lintian-overrides ]]; then
    mkdir -p "$rootfs/usr/share/lintian/overrides"
    cp "$source/packaging/debian/lintian-overrides" "$rootfs/usr/share/lintian/overrides/kelvane"
fi

# Modes from what each file is, not from the umask of the build.
find "$rootfs" -type d -exec chmod 0755 {} +
find "$rootfs" -type f -exec chmod 0644 {} +
chmod 0755 "$rootfs/usr/bin/kelvane"

# dpkg-shlibdeps reads a source package's control file: a minimal one in a folder of its own.
mkdir -p "$work/shlibs/debian"
printf 'Source: kelvane\n\nPackage: kelvane\nArchitecture: any\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$rootfs/usr/bin/kelvane" 2>"$work/shlibdeps.log" |
    sed -n 's/^shlibs:Depends=//p') || true
[[ -n $depends ]] || { echo "make-deb.sh: dpkg-shlibdeps found no dependencies" >&2; cat "$work/shlibdeps.log" >&2; exit 1; }

# Installed-Size as dpkg counts it: KiB per file rounded up, one per folder.
installed_size=$(find "$rootfs" -mindepth 1 \( -type f -printf '%s\n' -o -printf '0\n' \) |
    awk '{ total += ($1 == 0) ? 1 : int(($1 + 1023) / 1024) } END { print total }')
architecture=$(dpkg --print-architecture)

mkdir -p "$rootfs/DEBIAN"
sed -e "s/<architecture>/$architecture/" -e "s/<installed-size>/$installed_size/" \
    -e "s/<depends>/$depends/" "$control_template" >"$rootfs/DEBIAN/control"
(cd "$rootfs" && find usr -type f | sort | xargs md5sum) >"$rootfs/DEBIAN/md5sums"
chmod 0755 "$rootfs/DEBIAN"
chmod 0644 "$rootfs/DEBIAN/control" "$rootfs/DEBIAN/md5sums"

find "$rootfs" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
version=$(sed -n 's/^Version: //p' "$rootfs/DEBIAN/control")
deb="$build/kelvane_${version}_${architecture}.deb"
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$rootfs" "$deb" >/dev/null
rm -rf "$work"
echo "$deb"
