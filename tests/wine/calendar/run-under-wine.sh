#!/bin/sh
# Runs a Windows console program under Wine, in a Wine prefix of its own that is made fresh and
# removed afterwards. Needs no display; installs Wine when it is missing and we are root.
#
#   run-under-wine.sh PROGRAM.exe [ARGS...]
#       runs PROGRAM.exe, 32-bit or 64-bit as its header says
#   run-under-wine.sh --prefer32 PROBE32.exe PROGRAM32.exe PROGRAM64.exe [ARGS...]
#       runs the tiny PROBE32.exe first; if this Wine can run 32-bit programs, runs PROGRAM32.exe,
#       otherwise PROGRAM64.exe
#
# The exit status is the program's (125 when Wine itself cannot be set up).
set -eu

usage() {
    sed -n '2,12s/^# \{0,1\}//p' "$0" >&2
    exit 125
}

[ $# -ge 1 ] || usage
probe32=
program32=
program64=
if [ "$1" = --prefer32 ]; then
    [ $# -ge 4 ] || usage
    probe32=$2 program32=$3 program64=$4
    shift 4
else
    program=$1
    shift
fi

ensure_wine() {
    if command -v wine >/dev/null 2>&1 || command -v wine64 >/dev/null 2>&1 \
        || [ -x /usr/lib/wine/wine64 ]; then
        return
    fi
    if [ "$(id -u)" != 0 ]; then
        echo "run-under-wine: Wine is not installed (apt-get install wine wine64)" >&2
        exit 125
    fi
    echo "run-under-wine: installing Wine" >&2
    export DEBIAN_FRONTEND=noninteractive
    dpkg --add-architecture i386 || true
    apt-get update -qq >&2
    apt-get install -y -qq wine wine64 >&2
    apt-get install -y -qq wine32:i386 >&2 || echo "run-under-wine: no 32-bit Wine" >&2
}

# The loader for 64-bit programs: Debian keeps it apart from the 32-bit one.
loader64() {
    if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
    elif command -v wine64 >/dev/null 2>&1; then echo wine64
    else echo wine
    fi
}

# "14c" for a 32-bit program, "8664" for a 64-bit one.
pe_machine() {
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ' | sed 's/^0*//'
}

loader_for() {
    case $(pe_machine "$1") in
        14c) echo wine ;;
        8664) loader64 ;;
        *) echo "run-under-wine: $1 is no 32-bit or 64-bit Windows program" >&2; exit 125 ;;
    esac
}

ensure_wine

# Everything Wine makes, the prefix and the server's socket folder, stays inside one folder.
work=$(mktemp -d "${TMPDIR:-/tmp}/run-under-wine.XXXXXX")
export WINEPREFIX="$work/prefix"
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A 64-bit prefix when a 64-bit Wine exists: it runs 32-bit programs too, where they can run.
started=$(date +%s)
if ! "$(loader64)" wineboot -i >/dev/null 2>&1; then
    echo "run-under-wine: could not prepare a Wine prefix" >&2
    exit 125
fi
wineserver -w >/dev/null 2>&1 || true
echo "run-under-wine: prefix $WINEPREFIX ready in $(($(date +%s) - started)) s" >&2

if [ -n "$probe32" ]; then
    if wine "$probe32" >/dev/null 2>&1; then
        echo "run-under-wine: 32-bit programs run here; using $program32" >&2
        program=$program32
    else
        echo "run-under-wine: 32-bit programs cannot run here; using $program64" >&2
        program=$program64
    fi
fi

status=0
"$(loader_for "$program")" "$program" "$@" || status=$?
exit $status
