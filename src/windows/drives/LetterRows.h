#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// The letter that names a row's drive: its first character (empty for an empty row).
std::wstring DriveLetterOfRow(std::wstring_view row);

// Where TIMESET.TXT goes on the drive with this letter: "E:\TIMESET.TXT".
std::wstring TimeSetPathOnLetter(std::wstring_view letter);

}  // namespace kelvane
