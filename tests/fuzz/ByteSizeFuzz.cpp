// Any byte count as the size text of the drive list. Input: the count (64 bits).
#include <cstdint>

#include "core/drives/ByteSize.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SizeText.h"

using namespace kelvane;
using namespace kelvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto count = Take<std::uint64_t>(input);

    const std::wstring text = FormatByteSize(count);
    CheckSizeText(text, count);

    // One byte more never shows less in the same unit.
    if (count != UINT64_MAX) {
        const ParsedSize shown = ParseSizeText(text);
        const ParsedSize next = ParseSizeText(FormatByteSize(count + 1));
        if (next.shift == shown.shift) FUZZ_CHECK(next.hundredths >= shown.hundredths);
    }
    return 0;
}
