#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// A row of the drive list is the only record of a drive: "E: " followed by its description.
std::wstring DriveRowText(std::wstring_view drive, std::wstring_view description);

// The letter that names a row's drive: its first character (empty for an empty row).
std::wstring DriveLetterOfRow(std::wstring_view row);

// Where TIMESET.TXT goes on the drive with this letter: "E:\TIMESET.TXT".
std::wstring TimeSetPathOnLetter(std::wstring_view letter);

}  // namespace kelvane
