#pragma once

#include <optional>
#include <string>

#include "core/clockfile/ClockTarget.h"
#include "core/ports/FileOutput.h"

namespace kelvane {

// What became of writing TIMESET.TXT.
enum class TimeSetOutcome {
    Written,
    ClockFailed,     // the clock target could not be computed; no file touched
    NoDiskSelected,  // no file touched
    CannotCreate,    // the card's file unchanged
    CannotWrite,     // the file may be left empty
};

// Writes the target's line to `path` (nullopt when no drive row is selected): created or
// emptied, written in one go, flushed to the card and closed. A line that does not convert to
// one byte per character is not written and the card is not touched.
TimeSetOutcome WriteTimeSet(FileOutput& files, const ClockTarget& target, const std::optional<std::wstring>& path);

}  // namespace kelvane
