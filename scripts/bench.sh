#!/usr/bin/env bash
# Prints the figures of Kelvane: the benchmarks of the portable core (Release, build/bench),
# then, under Wine on a private Xvfb and a fresh prefix, kelvane.exe against a bare dialog of
# the same shape (start-up to a visible window, peak memory), the sizes of both programs and
# the countdown phase of the end-to-end suite. README.md says what the figures mean.
# Extra arguments go to the core's benchmark program, e.g. --benchmark_filter=ScanDriveRows.
# KELVANE_BENCH_RUNS sets the runs of each program under Wine (default 31, at least 15).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
ensure_packages cmake make g++ libbenchmark-dev python3 \
    g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
    wine wine64 wine32:i386 xvfb
# The icon: librsvg renders it from its SVG, icoutils packs the Windows icon.
ensure_packages librsvg2-bin icoutils
# The build reads the .po files with polib, the end-to-end driver writes JSON with nlohmann-json.
ensure_packages python3-polib nlohmann-json3-dev

echo "=== core benchmarks"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVANE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kelvane_bench -j"$(nproc)" >/dev/null

# Debian builds the benchmark library without NDEBUG, so it warns that it "was built as
# DEBUG"; that concerns the library only, the measured code is built Release.
"$build/bench/kelvane_bench" --benchmark_counters_tabular=true "$@"

# The product is the 32-bit release build: its size is always reported. Wine runs it where it
# can run 32-bit code, else the 64-bit twin built from the same sources.
windows_build() {
    local dir=$1 toolchain=$2
    shift 2
    cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir" --target "$@" -j2 >/dev/null
}
echo
echo "=== under Wine"
tools=(kelvane bare_dialog bare_dialog_english startup_timer e2e_driver e2e_drive e2e_probe)
win32="$root/build/win32"
if wine_runs_32bit; then
    bits=32 twin="$win32"
    windows_build "$win32" "$root/cmake/mingw-i686.cmake" "${tools[@]}"
else
    bits=64 twin="$root/build/win64"
    windows_build "$win32" "$root/cmake/mingw-i686.cmake" kelvane bare_dialog bare_dialog_english
    windows_build "$twin" "$root/cmake/mingw-x86_64.cmake" "${tools[@]}"
fi

# Debian's python3, which sees polib: the countdown phase runs the end-to-end suite.
/usr/bin/python3 "$root/bench/wine/wine_bench.py" --bits "$bits" --runs "${KELVANE_BENCH_RUNS:-31}" \
    --kelvane "$twin/bin/kelvane.exe" --bare "$twin/bin/bare_dialog.exe" --bare-english "$twin/bin/bare_dialog_english.exe" \
    --timer "$twin/bench/wine/startup_timer.exe" \
    --release32 "$win32/bin/kelvane.exe" "$win32/bin/bare_dialog.exe" "$win32/bin/bare_dialog_english.exe" \
    --e2e "$twin/tests/wine/e2e/e2e_driver.exe" "$twin/tests/wine/e2e/e2e_drive.exe" \
        "$twin/tests/wine/e2e/e2e_probe.dll"
