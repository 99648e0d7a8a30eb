/*
 * Cuts a byte block into records by taking a header and its data off the front of a shrinking span
 * until it ends. The records point into the caller's bytes, which must outlive them.
 */
#include "windows/win32/DialogInitData.h"

namespace kelvane {

namespace {
constexpr std::size_t kHeaderSize = 8;

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}
}  // namespace

std::vector<DialogInitRecord> ParseDialogInitData(std::span<const std::uint8_t> bytes) {
    std::vector<DialogInitRecord> records;
    while (bytes.size() >= 2) {
        const auto control = static_cast<std::uint16_t>(LittleEndian(bytes.first(2)));
        // The closing zero id may stand alone in two bytes, so it is tested before a whole header
        // is required.
        if (control == 0 || bytes.size() < kHeaderSize) break;
        const auto message = static_cast<std::uint16_t>(LittleEndian(bytes.subspan(2, 2)));
        const std::uint32_t length = LittleEndian(bytes.subspan(4, 4));
        bytes = bytes.subspan(kHeaderSize);
        // Checked before first(), which is undefined for a count beyond the span.
        if (length > bytes.size()) break;
        records.push_back({control, message, bytes.first(length)});
        bytes = bytes.subspan(length);
    }
    return records;
}

}  // namespace kelvane
