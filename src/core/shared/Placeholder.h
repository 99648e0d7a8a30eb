#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// The text with `value` in place of its first '$', or after one space when it has none.
std::wstring FillPlaceholder(std::wstring text, std::wstring_view value);

}  // namespace kelvane
