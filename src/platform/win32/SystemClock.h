/*
 * Offers the Windows local time through the LocalClock interface, without state.
 */
#pragma once

#include "platform/LocalClock.h"

namespace kelvane::win32 {

class SystemClock final : public LocalClock {
public:
    CalendarTime GetLocalTime() const override;
};

}  // namespace kelvane::win32
