#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// Whether a language's script runs from right to left, by its code as the .po files are named
// ("ar", "he", "fa", "pt_BR"): the windows of such a language are mirrored.
bool IsRightToLeftLanguage(std::string_view code);

// Whether the chosen language (Translation.h) runs from right to left; English does not.
bool TextsRunRightToLeft();

// A left-to-right part of a line of the chosen language, such as a size with a Latin unit
// ("3.74 GB"), between left-to-right marks in a right-to-left language, so that its number and
// unit keep their order and the neutral characters beside it side with it; elsewhere, and where
// the part has no Latin letter, as it is.
std::wstring LeftToRightRun(std::wstring_view text);

// The same for a part that starts its line (a drive "E:", a folder "/media/anna/CARD"): the mark
// follows it, and comes first too only where the part starts with no letter, so that a line
// that starts with a drive letter still starts with it.
std::wstring LeftToRightStart(std::wstring_view text);

}  // namespace kelvane
