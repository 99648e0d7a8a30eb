#pragma once

#include <cstdint>

#include "core/ports/CalendarTime.h"

namespace kelvane {

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // Local wall-clock time with milliseconds.
    virtual CalendarTime GetLocalTime() const = 0;
    // Milliseconds on a clock that only ever runs forward at the pace of real time: neither a
    // daylight-saving change nor a time server moves it. Its origin means nothing.
    virtual std::int64_t SteadyMilliseconds() const = 0;
};

}  // namespace kelvane
