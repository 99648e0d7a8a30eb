/*
 * Times describing 24 fake drives one by one, and then a whole scan that must list them all. Both
 * benchmarks build the fake before the timed loop, so its label strings are not part of the
 * measurement. Each root's first letter picks that drive's label and sizes, which makes the
 * answers differ from drive to drive.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/drives/DriveDescription.h"
#include "windows/drives/LetterScan.h"

namespace {

using kelvane::DriveQueries;

// Drives C: to Z: answering at once, without recording anything, so that only the
// program's own logic is measured. Every drive is removable with a label and a card that
// fits, so the whole scan describes and lists all 24.
class InstantDrives final : public DriveQueries {
public:
    InstantDrives() {
        for (int i = 2; i < 26; ++i) {
            m_labels[static_cast<std::size_t>(i)] = L"CARD" + std::to_wstring(i);
        }
    }
    // Bits 2 to 25 are set, one for each letter from C to Z, which makes 24.
    std::uint32_t LogicalDrives() override { return 0x03FFFFFCU; }
    unsigned DriveType(const std::wstring&) override { return kRemovable; }
    std::optional<std::wstring> VolumeLabel(const std::wstring& root) override {
        return m_labels[static_cast<std::size_t>(root[0] - L'A')];
    }
    // C: has 2 << 28 bytes free, formatted in MB; from E: (4 << 28, exactly 1 GB) on it is GB. The
    // total stays below kLargestCardBytes for every index.
    std::optional<Space> DiskSpace(const std::wstring& root) override {
        const auto index = static_cast<std::uint64_t>(root[0] - L'A');
        return Space{index << 28, 31'914'983'424ULL - index, index << 28};
    }

private:
    std::array<std::wstring, 26> m_labels;
};

void BM_DescribeDrive24(benchmark::State& state) {
    InstantDrives drives;
    std::array<std::wstring, 24> roots;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        roots[i] = std::wstring{static_cast<wchar_t>(L'C' + i), L':', L'\\'};
    }
    for (auto _ : state) {
        for (const std::wstring& root : roots) {
            int tooLarge = 0;
            benchmark::DoNotOptimize(kelvane::DescribeDrive(drives, root, tooLarge));
            benchmark::DoNotOptimize(tooLarge);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(roots.size()));
}
BENCHMARK(BM_DescribeDrive24);

void BM_ScanDriveRows24(benchmark::State& state) {
    InstantDrives drives;
    for (auto _ : state) {
        const auto rows = kelvane::ScanDriveRows(drives);
        // The item count below assumes 24 rows per scan, so any other number would falsify the
        // rate.
        if (rows.size() != 24) state.SkipWithError("the fake drives were not all listed");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_ScanDriveRows24);

}  // namespace
