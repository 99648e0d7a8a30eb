// Any label and any sizes the system may report for a drive, as its description in the list.
// Input: a byte of flags (1: the volume query succeeds, 2: the space query succeeds), the total,
// free and caller's available bytes (64 bits each), then the label as 16-bit code units.
#include <cstdint>
#include <optional>
#include <string>

#include "core/drives/DriveDescription.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SizeText.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

const std::wstring kRoot = L"E:\\";
constexpr int kUnwritten = 7;

// The drive as the input reports it; only E:\ is ever asked about.
class InputDrive : public VolumeQueries {
public:
    std::optional<std::wstring> VolumeLabel(const std::wstring& root) override {
        FUZZ_CHECK(root == kRoot);
        return label;
    }
    std::optional<Space> DiskSpace(const std::wstring& root) override {
        FUZZ_CHECK(root == kRoot);
        return space;
    }

    std::optional<std::wstring> label;
    std::optional<Space> space;
};

// "  Size of disk = S, Free space available = F", with S and F showing the total and free bytes.
void CheckSizes(const std::wstring& text, const VolumeQueries::Space& space) {
    const std::wstring sizeLead = L"  Size of disk = ";
    const std::wstring freeLead = L", Free space available = ";
    FUZZ_CHECK(text.compare(0, sizeLead.size(), sizeLead) == 0);
    const auto freeAt = text.find(freeLead, sizeLead.size());
    FUZZ_CHECK(freeAt != std::wstring::npos);
    CheckSizeText(text.substr(sizeLead.size(), freeAt - sizeLead.size()), space.totalBytes);
    CheckSizeText(text.substr(freeAt + freeLead.size()), space.totalFreeBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto flags = Take<std::uint8_t>(input);
    VolumeQueries::Space space;
    space.totalBytes = Take<std::uint64_t>(input);
    space.totalFreeBytes = Take<std::uint64_t>(input);
    space.availableToCaller = Take<std::uint64_t>(input);

    InputDrive drive;
    if (flags & 1) drive.label = TakeCodeUnits(input);
    if (flags & 2) drive.space = space;

    int tooLarge = kUnwritten;
    const std::wstring description = DescribeDrive(drive, kRoot, tooLarge);
    if (!drive.space) {
        FUZZ_CHECK(description.empty());
        FUZZ_CHECK(tooLarge == kUnwritten);
        return 0;
    }

    FUZZ_CHECK(tooLarge == (space.totalBytes > (32ULL << 30) ? 1 : 0));
    // The label in parentheses, every code unit kept, only when there is one.
    std::wstring labelPart;
    if (drive.label && !drive.label->empty()) labelPart = L"(" + *drive.label + L")";
    FUZZ_CHECK(description.compare(0, labelPart.size(), labelPart) == 0);
    CheckSizes(description.substr(labelPart.size()), space);
    return 0;
}
