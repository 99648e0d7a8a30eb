#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// Whether a language's script runs from right to left, by its code as the .po files are named
// ("ar", "he", "fa", "pt_BR"): the windows of such a language are mirrored.
bool IsRightToLeftLanguage(std::string_view code);

// Whether the chosen language (Translation.h) runs from right to left; English does not.
bool TextsRunRightToLeft();

// A left-to-right part of a line of the chosen language, such as a size ("3.74 GB"), between
// left-to-right marks in a right-to-left language, so that its number and unit keep their order
// and the neutral characters beside it side with it; elsewhere as it is.
std::wstring LeftToRightRun(std::wstring_view text);

// The same for a part that starts its line (a drive, "E:"): the mark follows it only, so that
// the line still starts with the part itself.
std::wstring LeftToRightStart(std::wstring_view text);

}  // namespace kelvane
