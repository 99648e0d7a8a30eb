/*
 * Cuts the key from a row's text and builds a path from it.
 */
#include "windows/drives/LetterRows.h"

namespace kelvane {

// An empty row is no error: substr throws only past the end.
std::wstring DriveLetterOfRow(std::wstring_view row) { return std::wstring(row.substr(0, 1)); }

std::wstring TimeSetPathOnLetter(std::wstring_view letter) { return std::wstring(letter).append(L":\\TIMESET.TXT"); }

}  // namespace kelvane
