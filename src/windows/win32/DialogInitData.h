#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelvane {

// One record of a dialog's initialisation data: a message with its data for one control.
struct DialogInitRecord {
    std::uint16_t control = 0;
    std::uint16_t message = 0;
    std::span<const std::uint8_t> data;  // within the parsed bytes
};

// The records in order, from little-endian "control id, message, length, data" entries ended by
// a zero control id. A record that runs past the end stops the parse; what came before stands.
std::vector<DialogInitRecord> ParseDialogInitData(std::span<const std::uint8_t> bytes);

}  // namespace kelvane
