#!/usr/bin/env bash
# Makes the release files of the checked-out commit in dist/, from a clean export of it:
#   kelvane-<version>-windows-x86.zip   kelvane.exe, LICENSE.txt, THIRD-PARTY-NOTICES.txt
#   kelvane_<version>_amd64.deb          the Linux program's Debian package
#   kelvane-<version>.tar.gz             the source
#   SHA256SUMS                           the SHA-256 sums of the three
# Every time stamp is the commit's (SOURCE_DATE_EPOCH), so the same commit gives the same bytes
# on any machine with the same compilers. Refuses a tree with uncommitted changes.
#
# Usage: release.sh            make the files
#        release.sh --names    print the names of the files it makes, one a line
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version=$(sed -nE 's/^project\(Kelvane VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
zip_name="kelvane-$version-windows-x86.zip"
deb_name="kelvane_${version}_amd64.deb"
tarball_name="kelvane-$version.tar.gz"
if [[ ${1:-} == --names ]]; then
    printf '%s\n' "$zip_name" "$deb_name" "$tarball_name" SHA256SUMS
    exit 0
elif (($#)); then
    echo "usage: release.sh [--names]" >&2
    exit 2
fi

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
ensure_packages git cmake make g++ pkg-config libgtkmm-4.0-dev python3 dpkg-dev g++-mingw-w64-i686-win32
# The icon: librsvg renders it from its SVG, icoutils packs the Windows icon.
ensure_packages librsvg2-bin icoutils
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev
# What dpkg-buildpackage needs: debhelper and the Build-Depends of debian/control.
ensure_packages debhelper gettext libglib2.0-dev-bin pkgconf
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib
# The countdown's sounds: GSound, a Build-Depends of debian/control.
ensure_packages libgsound-dev

cd "$root"
git rev-parse --git-dir >/dev/null 2>&1 || { echo "release.sh: $root is not a git checkout" >&2; exit 1; }
changes=$(git status --porcelain --untracked-files=normal)
if [[ -n $changes ]]; then
    echo "release.sh: the tree has uncommitted changes; commit or stash them first:" >&2
    echo "$changes" | sed 's/^/  /' >&2
    exit 1
fi
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
echo "Kelvane $version from commit $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git archive --format=tar --prefix="kelvane-$version/" "$commit" >"$work/source.tar"
tar -xf "$work/source.tar" -C "$work"
echo "building kelvane.exe and the Debian package in $work"
bash "$work/kelvane-$version/packaging/build.sh" "$work/kelvane-$version" "$work/build" >/dev/null

dist="$root/dist"
rm -rf "$dist"
mkdir -p "$dist"
python3 "$root/packaging/windows/make-zip.py" "$dist/$zip_name" "$SOURCE_DATE_EPOCH" \
    "kelvane.exe=$work/build/win32/bin/kelvane.exe" \
    "LICENSE.txt=$work/kelvane-$version/LICENSE" \
    "THIRD-PARTY-NOTICES.txt=$work/kelvane-$version/THIRD-PARTY-NOTICES.txt"
cp "$work/build/deb/$deb_name" "$dist/$deb_name"
gzip -9n <"$work/source.tar" >"$dist/$tarball_name"
(cd "$dist" && sha256sum "$zip_name" "$deb_name" "$tarball_name" >SHA256SUMS)
chmod 0644 "$dist"/*

echo "in $dist:"
(cd "$dist" && stat -c '  %n  %s bytes' "$zip_name" "$deb_name" "$tarball_name" SHA256SUMS)
