// Any set of drives as the system may report them, scanned into the rows of the drive list.
// Input: the drive mask (32 bits), then for each letter from C to Z: its type (a byte, modulo 8),
// a byte of flags (1: the volume query succeeds, 2: the space query succeeds; the upper six bits
// shift the total right, so that small cards are common), the total and free bytes (64 bits
// each), the label's length (a byte, modulo 8) and its 16-bit code units.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drives/DriveDescription.h"
#include "tests/fuzz/FuzzSupport.h"
#include "windows/drives/LetterRows.h"
#include "windows/drives/LetterScan.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

struct Drive {
    unsigned type = 0;
    std::optional<std::wstring> label;
    std::optional<DriveQueries::Space> space;
    int typeQueries = 0;
    int otherQueries = 0;  // volume and space
};

// The input's drives, answering by root and counting what each is asked.
class InputDrives : public DriveQueries {
public:
    std::uint32_t LogicalDrives() override { return mask; }
    unsigned DriveType(const std::wstring& root) override {
        Drive& drive = Of(root);
        ++drive.typeQueries;
        return drive.type;
    }
    std::optional<std::wstring> VolumeLabel(const std::wstring& root) override {
        Drive& drive = Of(root);
        ++drive.otherQueries;
        return drive.label;
    }
    std::optional<Space> DiskSpace(const std::wstring& root) override {
        Drive& drive = Of(root);
        ++drive.otherQueries;
        return drive.space;
    }

    std::uint32_t mask = 0;
    std::array<Drive, 26> drives{};

private:
    // Only roots such as E:\ of letters in the mask are asked about, never the floppy letters.
    Drive& Of(const std::wstring& root) {
        FUZZ_CHECK(root.size() == 3 && root[1] == L':' && root[2] == L'\\');
        FUZZ_CHECK(root[0] >= L'C' && root[0] <= L'Z');
        const auto index = static_cast<std::size_t>(root[0] - L'A');
        FUZZ_CHECK(mask & (1U << index));
        return drives[index];
    }
};

Drive TakeDrive(FuzzedDataProvider& input) {
    Drive drive;
    drive.type = Take<std::uint8_t>(input) % 8U;
    const auto flags = Take<std::uint8_t>(input);
    DriveQueries::Space space;
    space.totalBytes = Take<std::uint64_t>(input) >> (flags >> 2);
    space.totalFreeBytes = Take<std::uint64_t>(input);
    space.availableToCaller = space.totalFreeBytes;
    const std::size_t labelLength = Take<std::uint8_t>(input) % 8U;
    const std::wstring label = TakeCodeUnits(input, labelLength);
    if (flags & 1) drive.label = label;
    if (flags & 2) drive.space = space;
    return drive;
}

bool Qualifies(const Drive& drive) {
    return drive.type == DriveQueries::kRemovable && drive.space && drive.space->totalBytes <= kLargestCardBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    InputDrives drives;
    drives.mask = Take<std::uint32_t>(input);
    for (std::size_t index = 2; index < 26; ++index) drives.drives[index] = TakeDrive(input);

    const std::vector<std::wstring> rows = ScanDriveRows(drives);

    // Every qualifying drive, and no other, in letter order.
    std::size_t row = 0;
    for (std::size_t index = 2; index < 26; ++index) {
        Drive& drive = drives.drives[index];
        const bool present = (drives.mask & (1U << index)) != 0;
        FUZZ_CHECK(drive.typeQueries == (present ? 1 : 0));
        // Only a removable drive is asked for its volume and space; such queries can be slow.
        if (drive.type != DriveQueries::kRemovable) FUZZ_CHECK(drive.otherQueries == 0);
        if (!present || !Qualifies(drive)) continue;

        FUZZ_CHECK(row < rows.size());
        const std::wstring letter(1, static_cast<wchar_t>(L'A' + index));
        const std::wstring& text = rows[row++];
        int tooLarge = 0;
        const std::wstring description = DescribeDrive(drives, letter + L":\\", tooLarge);
        FUZZ_CHECK(text == letter + L": " + description);
        FUZZ_CHECK(DriveLetterOfRow(text) == letter);
        FUZZ_CHECK(TimeSetPathOnLetter(DriveLetterOfRow(text)) == letter + L":\\TIMESET.TXT");
    }
    FUZZ_CHECK(row == rows.size());
    return 0;
}
