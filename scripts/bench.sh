#!/usr/bin/env bash
# Builds the benchmarks of the portable core (Release, build/bench) and prints their figures.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=ScanDriveRows.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
ensure_packages cmake make g++ libbenchmark-dev

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVANE_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kelvane_bench -j"$(nproc)" >/dev/null

# Debian builds the benchmark library without NDEBUG, so it warns that it "was built as
# DEBUG"; that concerns the library only, the measured code is built Release.
"$build/bench/kelvane_bench" --benchmark_counters_tabular=true "$@"
