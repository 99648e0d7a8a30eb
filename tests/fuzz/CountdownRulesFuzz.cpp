// A whole countdown, from the click to its end, on a clock that keeps time or on one that jumps.
// Input: a byte of flags (1: a steady clock, whose ticks come within half a second of when
// they are due; 2: the clock cannot be read at the click), the computed countdown (a byte), the
// milliseconds to the deadline at the click (64 bits), then for each tick: how late it comes in
// milliseconds (32 bits, negative when early or the clock moved on) and a byte of flags (1: the
// clock cannot be read). A steady clock takes the lateness modulo 500 and is always read.
#include <cstdint>
#include <optional>

#include "tests/fuzz/FuzzSupport.h"
#include "core/workflow/CountdownRules.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

// The range MillisecondsUntil can give: tick counts below 2^63, in milliseconds.
constexpr std::int64_t kLongestWait = INT64_MAX / 10'000;
constexpr int kMostTicks = 5000;

std::int64_t FloorMod(std::int64_t value, std::int64_t divisor) {
    const std::int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// Clocked, the next tick is due on one of the clock's whole seconds, at least half a second
// and less than a second and a half ahead.
void CheckNextTick(const CountdownStep& step, std::int64_t msLeft) {
    FUZZ_CHECK(step.nextTickMs >= 500 && step.nextTickMs < 1500);
    FUZZ_CHECK(FloorMod(msLeft - step.nextTickMs, 1000) == 0);
}

void CheckFirst(const CountdownStep& step, std::optional<std::int64_t> msLeft, std::int32_t countdown) {
    if (!msLeft) {
        FUZZ_CHECK(step == (CountdownStep{countdown, 1000}));
        return;
    }
    CheckNextTick(step, *msLeft);
    // The whole seconds left, rounded down, between 0 and the computed countdown.
    FUZZ_CHECK(step.shown >= 0 && step.shown <= countdown);
    if (*msLeft < 0) {
        FUZZ_CHECK(step.shown == 0);
    } else if (*msLeft >= (countdown + 1) * 1000LL) {
        FUZZ_CHECK(step.shown == countdown);
    } else {
        FUZZ_CHECK(step.shown * 1000LL <= *msLeft && *msLeft < step.shown * 1000LL + 1000);
    }
}

void CheckTick(const CountdownStep& step, std::optional<std::int64_t> msLeft, std::int32_t lastShown) {
    if (!msLeft) {
        FUZZ_CHECK(step == (CountdownStep{lastShown - 1, 1000}));
        return;
    }
    // Over only at the first tick after 0 was shown, once the deadline is more than half a
    // second gone.
    FUZZ_CHECK(step.Over() == (lastShown == 0 && *msLeft < -500));
    if (step.Over()) {
        FUZZ_CHECK(step.shown == -1);
        return;
    }
    CheckNextTick(step, *msLeft);
    // The seconds left to the nearest second, never counting up and never below 0.
    FUZZ_CHECK(step.shown >= 0 && step.shown <= lastShown);
    if (*msLeft < -500) {
        FUZZ_CHECK(step.shown == 0);
    } else if (*msLeft >= lastShown * 1000LL + 500) {
        FUZZ_CHECK(step.shown == lastShown);
    } else {
        FUZZ_CHECK(step.shown * 1000LL - 500 <= *msLeft && *msLeft < step.shown * 1000LL + 500);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto flags = Take<std::uint8_t>(input);
    const bool steady = (flags & 1) != 0;
    const std::int32_t countdown = Take<std::uint8_t>(input);
    // A steady countdown is kept short enough to run to its end.
    const std::int64_t clickMsLeft = Take<std::int64_t>(input) % (steady ? 200'000 : kLongestWait);

    std::optional<std::int64_t> msLeft = clickMsLeft;
    if (!steady && (flags & 2)) msLeft.reset();
    const CountdownStep first = FirstCountdownStep(msLeft, countdown);
    CheckFirst(first, msLeft, countdown);

    // The clock runs on from its reading at the click, whether or not each reading succeeds.
    std::int64_t clock = clickMsLeft;
    std::int32_t shown = first.shown;
    std::uint32_t delay = first.nextTickMs;
    int ticks = 0;
    while (shown >= 0 && ticks < kMostTicks && (steady || input.remaining_bytes() > 0)) {
        ++ticks;
        const auto lateness = Take<std::int32_t>(input);
        const auto tickFlags = Take<std::uint8_t>(input);
        clock -= std::int64_t{delay} + (steady ? lateness % 500 : lateness);
        msLeft = clock;
        if (!steady && (tickFlags & 1)) msLeft.reset();

        const CountdownStep step = NextCountdownStep(msLeft, shown);
        CheckTick(step, msLeft, shown);
        // On a steady clock no number is left out, and the end comes at the second after the
        // deadline's.
        if (steady) FUZZ_CHECK(step.shown == shown || step.shown == shown - 1);
        shown = step.shown;
        delay = step.nextTickMs;
    }
    if (steady) {
        FUZZ_CHECK(shown == -1);
        FUZZ_CHECK(ticks <= (clickMsLeft < 0 ? 0 : clickMsLeft / 1000) + 2);
    }
    return 0;
}
