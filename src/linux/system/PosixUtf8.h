#pragma once

#include <string>
#include <string_view>

namespace kelvane::posix {

// A wide string (one code point per wchar_t) as the UTF-8 bytes that POSIX file names are made
// of; empty when it holds something that is no character, such as a lone surrogate. Through
// the C library's iconv, which every POSIX system has.
std::string ToUtf8(std::wstring_view text);

}  // namespace kelvane::posix
