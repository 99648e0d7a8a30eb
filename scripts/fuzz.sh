#!/usr/bin/env bash
# Fuzzes the portable core with libFuzzer: builds every target of tests/fuzz with clang, the
# fuzzer's coverage, AddressSanitizer and UndefinedBehaviorSanitizer (build/fuzz), then runs
# each for SECONDS, one after the other, from a scratch copy of its seed corpus.
#
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
#   FUZZ_RUNS=N stops each target after N inputs instead, should that come first.
#
# Prints a line per target and ends with "N targets, M crashes"; exits non-zero on any crash,
# keeping the input that caused it in build/fuzz/crashes/TARGET/.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
[[ $seconds =~ ^[0-9]+$ ]] || { echo "SECONDS must be a whole number, not '$seconds'" >&2; exit 2; }

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
ensure_packages cmake make clang libclang-rt-14-dev || exit 1
# The build reads and writes the translations' .po files with polib.
ensure_packages python3-polib || exit 1

# Optimised as fuzzers like it, with the core's assertions kept.
echo "=== building the fuzz targets" >&2
build_log="$build/build.log"
mkdir -p "$build"
if ! { CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKELVANE_FUZZ=ON -DBUILD_TESTING=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" &&
        cmake --build "$build" -j2; } >"$build_log" 2>&1; then
    grep -E 'error|Error' "$build_log" | head -40 >&2
    echo "the fuzz targets did not build; see $build_log" >&2
    exit 1
fi

if (($#)); then
    targets=("$@")
else
    mapfile -t targets <"$build/tests/fuzz/targets.txt"
fi

runs_option=()
[[ -n ${FUZZ_RUNS:-} ]] && runs_option=(-runs="$FUZZ_RUNS")

# The figure after "name:" in libFuzzer's closing statistics, or ? when it stopped without them.
final_stat() {
    local value
    value=$(grep -m1 -E "^stat::$1:" "$2" | awk '{print $2}')
    echo "${value:-?}"
}

crashes=0
for target in "${targets[@]}"; do
    program="$build/tests/fuzz/$target"
    [[ -x $program ]] || { echo "no fuzz target named '$target'" >&2; exit 2; }

    # The committed seeds stay as they are: the fuzzer adds its finds to a copy.
    work="$build/run/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$build/crashes/$target"
    [[ -d $root/tests/fuzz/corpus/$target ]] && cp -r "$root/tests/fuzz/corpus/$target/." "$work/corpus/"
    log="$work/fuzz.log"

    # A single input taking 25 s counts as a hang, and a hang as a crash.
    "$program" -max_total_time="$seconds" "${runs_option[@]}" -print_final_stats=1 -timeout=25 \
        -artifact_prefix="$build/crashes/$target/" "$work/corpus" >"$log" 2>&1
    status=$?

    corpus=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 | grep -oE 'corp: [0-9]+' | awk '{print $2}')
    result=0
    if ((status != 0)); then
        result=1
        crashes=$((crashes + 1))
    fi
    printf '%-18s %11s execs %9s execs/s  corpus %5s  crashes %d\n' "$target" \
        "$(final_stat number_of_executed_units "$log")" "$(final_stat average_exec_per_sec "$log")" \
        "${corpus:-$(find "$work/corpus" -type f | wc -l)}" "$result"
    if ((status != 0)); then
        grep -E 'ERROR|property does not hold|runtime error|SUMMARY' "$log" | head -5 | sed 's/^/    /'
        input=$(grep -oE 'Test unit written to .*' "$log" | tail -n 1 | sed 's/Test unit written to //')
        echo "    crashing input: ${input:-none written, see $log}"
        [[ -n $input ]] && echo "    reproduce: $program $input"
    fi
done

echo "${#targets[@]} targets, $crashes crashes"
((crashes == 0))
