#!/usr/bin/env bash
# Builds the benchmarks of the portable core (Release, build/bench) and prints their figures.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=ScanDriveRows.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "ok installed" || missing+=(libbenchmark-dev)
if ((${#missing[@]})); then
    echo "Installing ${missing[*]}" >&2
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVANE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kelvane_bench -j"$(nproc)" >/dev/null

# Debian builds the benchmark library without NDEBUG, so it warns that it "was built as
# DEBUG"; that concerns the library only, the measured code is built Release.
"$build/bench/kelvane_bench" --benchmark_counters_tabular=true "$@"
