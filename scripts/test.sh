#!/usr/bin/env bash
# Every test of Kelvane, from a fresh Debian 12 machine: installs what is missing, builds the
# portable core and runs its tests (plain, then with AddressSanitizer and UndefinedBehaviorSanitizer),
# builds, lints, installs, checks and removes the Linux program's Debian package, builds kelvane.exe
# and the package twice to compare their bytes and checks every version shown, fuzzes the core briefly,
# cross-builds kelvane.exe, checks its resources, and runs the Wine tests (calendar against the
# system's, smoke test, end-to-end suite). Needs root for the card mounts of the Wine suite and of
# the Linux writer's tests, and for apt-get. Ends with a line per suite and the sum of all:
# "N passed, N failed, N skipped" (a suite that does not build counts as one failure).
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"

ensure_packages cmake make g++ libgtest-dev python3 pkg-config libgtkmm-4.0-dev \
    g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
    wine wine64 wine32:i386 xvfb x11-utils imagemagick \
    python3-pyatspi python3-gi gir1.2-atspi-2.0 at-spi2-core dbus libglib2.0-bin xdotool \
    e2fsprogs dosfstools fusefat desktop-file-utils appstream dpkg-dev libfaketime gettext || exit 1
# Libraries of the build's and the tests' tools: polib for the .po files, pefile for the exe's
# resources, nlohmann-json for the end-to-end driver's answers.
ensure_packages python3-polib python3-pefile nlohmann-json3-dev || exit 1
# Japanese and Chinese glyphs for the Windows program under Wine, which has no CJK face of its own.
ensure_packages fonts-wqy-microhei || exit 1
# Glyphs of the Linux program's languages: Arabic, Persian and Hebrew (DejaVu), Thai (Loma),
# Devanagari (Lohit); Hangul and Chinese come from WenQuanYi above.
ensure_packages fonts-dejavu-core fonts-tlwg-loma-ttf fonts-lohit-deva || exit 1
# The icon: librsvg renders it from its SVG, icoutils packs the Windows icon.
ensure_packages librsvg2-bin icoutils || exit 1
# libadwaita: the window follows the desktop's dark and high-contrast styles through it.
ensure_packages libadwaita-1-dev || exit 1
# The desktop's storage stack for the Linux end-to-end lane "desktop"; its recommendations would
# bring file-system tools and services that the lane does not use.
ensure_packages --no-install-recommends udev udisks2 polkitd gvfs gvfs-daemons || exit 1
# The countdown's sounds: GSound for the Linux program, libcanberra's PulseAudio output for it to
# play through, and PulseAudio with its tools for the suites that record what both programs play.
ensure_packages --no-install-recommends libgsound-dev libcanberra-pulse gsettings-desktop-schemas \
    pulseaudio pulseaudio-utils || exit 1
# A test of sizes under a locale whose decimal point is a comma.
ensure_locale de_DE.UTF-8 || exit 1

jobs=$(nproc)
results=()
failed_runs=0

# Runs ctest in a build tree and remembers its counts for the closing line. ctest counts a
# skipped test among its passed ones; here it is counted as skipped.
run_ctest() {
    local name=$1 build=$2
    shift 2
    echo "=== $name"
    local log
    log=$(mktemp)
    ctest --test-dir "$build" --output-on-failure "$@" 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    local summary skipped disabled
    summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    # ctest's total counts a skipped test but not a disabled one.
    skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log")
    disabled=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Disabled\)$' "$log")
    rm -f "$log"
    if [[ -z $summary ]]; then
        results+=("$name: no tests ran")
        failed_runs=$((failed_runs + 1))
        return
    fi
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")
    results+=("$name: $((total - failed - skipped)) passed, $failed failed, $((skipped + disabled)) skipped")
    ((status == 0)) || failed_runs=$((failed_runs + 1))
}

# Configures and builds a tree; a build that fails says so and leaves its tests unrun.
build() {
    local name=$1 dir=$2
    shift 2
    echo "=== building $name"
    if ! cmake -S "$root" -B "$dir" "$@" >/dev/null; then
        echo "FAIL  $name: cmake could not configure $dir"
        results+=("$name: build failed, its tests did not run")
        failed_runs=$((failed_runs + 1))
        return 1
    fi
    if ! cmake --build "$dir" -j"$jobs" >/dev/null; then
        echo "FAIL  $name: the build failed; its tests did not run. The errors:"
        cmake --build "$dir" -j1 2>&1 | grep -E 'error|Error' | head -40
        results+=("$name: build failed, its tests did not run")
        failed_runs=$((failed_runs + 1))
        return 1
    fi
}

# The closing line of a script that counts its own checks: "N passed, M failed[, K skipped]".
record_script() {
    local name=$1 summary=$2
    if [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed(,\ ([0-9]+)\ skipped)?$ ]]; then
        results+=("$name: ${BASH_REMATCH[1]} passed, ${BASH_REMATCH[2]} failed, ${BASH_REMATCH[4]:-0} skipped")
    else
        results+=("$name: did not run")
        failed_runs=$((failed_runs + 1))
    fi
}

build "native" "$root/build/native" -DCMAKE_BUILD_TYPE=Debug &&
    run_ctest "native" "$root/build/native" -j"$jobs"

build "native with sanitizers" "$root/build/native-asan" -DCMAKE_BUILD_TYPE=Debug -DKELVANE_SANITIZE=ON &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest "native with sanitizers" "$root/build/native-asan" -j"$jobs" -E '^icon_'

# The Debian package: built, installed with apt-get, its files checked, the installed program
# through one end-to-end scenario, and removed again.
echo "=== package"
package_log=$(mktemp)
bash "$root/scripts/test-package.sh" 2>&1 | tee "$package_log"
record_script "package" "$(tail -n 1 "$package_log")"
rm -f "$package_log"

# The release checks: kelvane.exe and the .deb built twice (other folder, time, umask and user)
# give the same bytes, and every version shown is the project's.
echo "=== release"
release_log=$(mktemp)
bash "$root/scripts/test-release.sh" 2>&1 | tee "$release_log"
record_script "release" "$(tail -n 1 "$release_log")"
rm -f "$release_log"

# Fuzzing: each fuzz target of the core for 10 s; a target that does not crash passes.
echo "=== fuzzing"
fuzz_log=$(mktemp)
bash "$root/scripts/fuzz.sh" 10 2>&1 | tee "$fuzz_log"
fuzz_summary=$(tail -n 1 "$fuzz_log")
rm -f "$fuzz_log"
if [[ $fuzz_summary =~ ^([0-9]+)\ targets,\ ([0-9]+)\ crashes$ ]]; then
    results+=("fuzzing: $((BASH_REMATCH[1] - BASH_REMATCH[2])) passed, ${BASH_REMATCH[2]} failed, 0 skipped")
else
    results+=("fuzzing: did not run")
    failed_runs=$((failed_runs + 1))
fi

# The product is the 32-bit program; where Wine cannot run 32-bit code, its Wine tests run the
# same sources built for 64-bit Windows.
# The end-to-end suite's figures (device-change storms, a run's footprint, how close to its
# deadline the countdown showed 0, the sounds against the box), from ctest's full log of the run.
print_e2e_figures() {
    local log=$1/Testing/Temporary/LastTest.log
    [[ -f $log ]] || return 0
    echo "=== end-to-end figures"
    grep -E '^ *(\[[a-z]+\] )?(storm|footprint|countdown phase|tick offset \([^)]*\)|announcement delay):' "$log" |
        sed -E 's/^ *(\[[a-z]+\] )?//' | sort -u
}

if build "kelvane.exe (32-bit)" "$root/build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release; then
    if wine_runs_32bit; then
        run_ctest "kelvane.exe under Wine (32-bit)" "$root/build/win32"
        print_e2e_figures "$root/build/win32"
    else
        run_ctest "kelvane.exe resources (32-bit)" "$root/build/win32" -R '^resources_'
    fi
fi
if ! wine_runs_32bit; then
    echo "Wine cannot run 32-bit programs on this machine: its tests run the 64-bit build."
    # The twin is a test build: it carries the pseudo-language too.
    build "kelvane.exe (64-bit twin)" "$root/build/win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DKELVANE_PSEUDO_LANGUAGE=ON && {
        run_ctest "kelvane.exe under Wine (64-bit twin)" "$root/build/win64"
        print_e2e_figures "$root/build/win64"
    }
fi

echo
echo "=== summary"
passed=0
failed=0
skipped=0
for line in "${results[@]}"; do
    echo "$line"
    if [[ $line =~ :\ ([0-9]+)\ passed,\ ([0-9]+)\ failed,\ ([0-9]+)\ skipped$ ]]; then
        passed=$((passed + BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[2]))
        skipped=$((skipped + BASH_REMATCH[3]))
    else
        # A suite that did not build or did not run counts as one failure.
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed, $skipped skipped"
((failed_runs == 0 && failed == 0))
