#pragma once

#include "core/ports/LocalClock.h"

namespace kelvane::posix {

// The system's real-time clock in the local time zone.
class PosixClock final : public LocalClock {
public:
    CalendarTime GetLocalTime() const override;
    std::int64_t SteadyMilliseconds() const override;
};

}  // namespace kelvane::posix
