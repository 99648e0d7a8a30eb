// Any bytes as a dialog's initialisation data. Input: the data itself.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "windows/win32/DialogInitData.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace kelvane;

namespace {

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t LittleEndianAt(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size; i-- > 0;) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::vector<DialogInitRecord> records = ParseDialogInitData(bytes);

    // Each record's data lies inside the input, and the records written out again give back the
    // input's beginning.
    std::vector<std::uint8_t> written;
    for (const DialogInitRecord& record : records) {
        FUZZ_CHECK(record.control != 0);
        FUZZ_CHECK(record.data.empty() ||
                   (record.data.data() >= data && record.data.data() + record.data.size() <= data + size));
        AppendLittleEndian(written, record.control, 2);
        AppendLittleEndian(written, record.message, 2);
        AppendLittleEndian(written, static_cast<std::uint32_t>(record.data.size()), 4);
        FUZZ_CHECK(record.data.empty() || record.data.data() == data + written.size());
        written.insert(written.end(), record.data.begin(), record.data.end());
    }
    FUZZ_CHECK(written.size() <= size);
    FUZZ_CHECK(std::equal(written.begin(), written.end(), data));

    // The parse stops only where no further whole record starts: at the end, at a zero id, at a
    // header cut short, or at data that runs past the end.
    const std::span<const std::uint8_t> rest = bytes.subspan(written.size());
    const bool whole = rest.size() >= 8 && LittleEndianAt(rest, 0, 2) != 0 &&
                       LittleEndianAt(rest, 4, 4) <= rest.size() - 8;
    FUZZ_CHECK(!whole);
    return 0;
}
