#pragma once

#include "platform/CalendarTime.h"

namespace kelvane {

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // Local wall-clock time with milliseconds.
    virtual CalendarTime GetLocalTime() const = 0;
};

}  // namespace kelvane
