#pragma once

#include <cstdint>
#include <string>

#include "core/clockfile/ClockTarget.h"
#include "core/clockfile/TimeSetFile.h"
#include "core/workflow/CountdownRules.h"

namespace kelvane {

// What the user is told of an outcome of the rules.

// Empty for Computed.
std::wstring ClockFailureMessage(ClockStatus status);

// Empty for Written.
std::wstring TimeSetMessage(TimeSetOutcome outcome, const ClockTarget& target);

std::wstring ClosingMessage(CountdownEnd end);

// The line under step 3: the seconds the user has to switch the camera off, in the language's
// form for that number.
std::wstring SecondsLine(std::int32_t seconds);

}  // namespace kelvane
