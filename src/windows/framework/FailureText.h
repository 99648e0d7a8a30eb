#pragma once

#include <exception>
#include <string>

namespace kelvane {

// What the user is told when an error escapes a window's handler and the window has to close.
std::wstring DescribeFailure(const std::exception_ptr& failure) noexcept;

}  // namespace kelvane
