/*
 * Declares the clock that answers from the system's local time and tick count.
 */
#pragma once

#include "core/ports/LocalClock.h"

namespace kelvane::win32 {

class SystemClock final : public LocalClock {
public:
    CalendarTime GetLocalTime() const override;
    std::int64_t SteadyMilliseconds() const override;
};

}  // namespace kelvane::win32
