#include <benchmark/benchmark.h>

#include "core/clockfile/CivilCalendar.h"
#include "core/clockfile/ClockTarget.h"

namespace {

using kelvane::CalendarTime;

// A short step, a long step, and a long step across the end of a year.
const CalendarTime kLocalTimes[] = {
    {2024, 5, 3, 1, 12, 30, 44, 999},
    {2024, 5, 3, 1, 12, 30, 45, 0},
    {2023, 12, 0, 31, 23, 59, 50, 0},
};

void BM_ComputeClockTarget(benchmark::State& state) {
    const kelvane::CivilCalendar calendar;
    const CalendarTime& local = kLocalTimes[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvane::ComputeClockTarget(local, calendar));
    }
    static const char* const kLabels[] = {"12:30:44.999", "12:30:45.000", "2023-12-31 23:59:50"};
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_ComputeClockTarget)->DenseRange(0, 2);

}  // namespace
