#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::glib {

// The portable code speaks wide strings (one character per wchar_t); GIO, GTK and the file
// system speak UTF-8.
std::string ToUtf8(std::wstring_view text);

// Nullopt for bytes that are not UTF-8, such as a file name in some other encoding.
std::optional<std::wstring> FromUtf8(std::string_view bytes);

}  // namespace kelvane::glib
