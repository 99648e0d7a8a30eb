#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "core/drives/ByteSize.h"

namespace {

// One count per row of the units table, and the largest count.
constexpr std::uint64_t kCounts[] = {
    1023,                                      // Bytes
    1152,                                      // KB
    1'000'000'000ULL,                          // MB
    8'000'000'000ULL,                          // GB
    1ULL << 50,                                // TB
    std::numeric_limits<std::uint64_t>::max()  // TB, the count rounded as a double
};

void BM_FormatByteSize(benchmark::State& state) {
    const std::uint64_t count = kCounts[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvane::FormatByteSize(count));
    }
    state.SetLabel(std::to_string(count) + " bytes");
}
BENCHMARK(BM_FormatByteSize)->DenseRange(0, std::size(kCounts) - 1);

// The two sizes of one description row.
void BM_FormatByteSizePair(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvane::FormatByteSize(31'914'983'424ULL));
        benchmark::DoNotOptimize(kelvane::FormatByteSize(12'345'678'901ULL));
    }
}
BENCHMARK(BM_FormatByteSizePair);

}  // namespace
