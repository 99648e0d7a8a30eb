#!/usr/bin/env bash
# Builds the Debian package of the Linux program from debian/ with dpkg-buildpackage, in a copy
# of the source tree: dpkg-buildpackage builds inside the tree it is given (obj-*/) and writes
# what it makes one level up, so the copy OUT_DIR/kelvane-<version> keeps both out of the
# source. Its files are git's view of a checkout (tracked and new files, not the ignored build
# folders), or the whole tree less its build folders elsewhere (an exported tarball).
#
# Usage: build-deb.sh SOURCE_DIR OUT_DIR [dpkg-buildpackage option...]   (-b: the binary alone)
# Leaves in OUT_DIR the packages, the .buildinfo and the .changes (and, unless -b, the source
# package); prints the paths of the .deb and the .changes.
#
# SOURCE_DATE_EPOCH, every time stamp of the package, follows cmake/ReproducibleBuild.cmake:
# the environment's, else the commit's time, else the one that `git archive` wrote into
# cmake/source-date-epoch.txt, else dpkg-buildpackage's own, the date of debian/changelog's
# newest entry: midnight UTC of the release date, as CMake's last resort.
set -euo pipefail

source=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
shift 2

git() { command git -c safe.directory="$source" "$@"; }
checkout=false
[[ -e $source/.git ]] && command -v git >/dev/null && git -C "$source" rev-parse --git-dir >/dev/null 2>&1 &&
    checkout=true

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if $checkout; then
        SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(head -n 1 "$source/cmake/source-date-epoch.txt")
    fi
    if [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi
fi

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
tree="$out/kelvane-$version"
rm -rf "$tree" "$out"/kelvane_"$version"[._]* "$out"/kelvane-dbgsym_"$version"_*
mkdir -p "$tree"
if $checkout; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' path; do [[ -e $path ]] && printf '%s\0' "$path"; done |
        tar --null -T - -cf -) | tar -xf - -C "$tree"
else
    (cd "$source" && tar --exclude=./.git --exclude='./build*' --exclude=./dist --exclude='./obj-*' -cf - .) |
        tar -xf - -C "$tree"
fi

log="$out/kelvane_${version}_build.log"
(cd "$tree" && dpkg-buildpackage -us -uc "$@") >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "build-deb.sh: dpkg-buildpackage failed; its output is in $log" >&2
    exit 1
}
ls "$out"/kelvane_"$version"_*.deb "$out"/kelvane_"$version"_*.changes
