#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The program's wide texts (UTF-16 on Windows, one code point per wchar_t elsewhere) and
// UTF-8, the catalogues' and the POSIX file system's encoding.

// What is no character (half a surrogate pair, a number past Unicode) becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

// Nullopt where the text holds something that is no character: a file name is used exactly as
// given, or not at all.
std::optional<std::string> ExactUtf8(std::wstring_view text);

// What cannot be read as a character (a stray byte, a sequence cut short, an encoded
// surrogate or a number past Unicode) becomes U+FFFD.
std::wstring FromUtf8(std::string_view text);

}  // namespace kelvane
