#pragma once

#include "clockfile/LocalClock.h"

namespace kelvane::win32 {

class SystemClock final : public LocalClock {
public:
    CalendarTime GetLocalTime() const override;
};

}  // namespace kelvane::win32
