/*
 * Builds a row and finds the way back from its first character to the file's path.
 */
#include "core/drives/LetterRows.h"

namespace kelvane {

std::wstring DriveRowText(std::wstring_view drive, std::wstring_view description) {
    return std::wstring(drive).append(1, L' ').append(description);
}

// Position 0 is valid even in an empty view, so substr does not throw.
std::wstring DriveLetterOfRow(std::wstring_view row) { return std::wstring(row.substr(0, 1)); }

std::wstring TimeSetPathOnLetter(std::wstring_view letter) { return std::wstring(letter).append(L":\\TIMESET.TXT"); }

}  // namespace kelvane
