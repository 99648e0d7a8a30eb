#include "core/texts/WritingDirection.h"

#include <algorithm>
#include <array>

#include "core/texts/Translation.h"

namespace kelvane {

namespace {
constexpr wchar_t kLeftToRightMark = L'\u200E';

// The languages written in the Arabic, Hebrew, Thaana or Syriac scripts by default.
constexpr std::array<std::string_view, 12> kRightToLeft = {"ar", "arc", "ckb", "dv", "fa", "he",
                                                           "iw", "ps",  "sd",  "ug", "ur", "yi"};
}  // namespace

bool IsRightToLeftLanguage(std::string_view code) {
    const std::string_view primary = code.substr(0, code.find_first_of("_-@"));
    return std::find(kRightToLeft.begin(), kRightToLeft.end(), primary) != kRightToLeft.end();
}

bool TextsRunRightToLeft() { return ChosenTranslation() && ChosenTranslation()->RightToLeft(); }

namespace {
bool IsLatinLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
}  // namespace

std::wstring LeftToRightRun(std::wstring_view text) {
    // A size in the language's own script ("58.73 ميغابايت") reads right as it stands.
    if (!TextsRunRightToLeft() || std::none_of(text.begin(), text.end(), IsLatinLetter)) return std::wstring(text);
    return std::wstring(1, kLeftToRightMark).append(text).append(1, kLeftToRightMark);
}

std::wstring LeftToRightStart(std::wstring_view text) {
    std::wstring part(text);
    if (!TextsRunRightToLeft()) return part;
    // A folder's leading "/" would otherwise go to the line's far end, away from its name.
    if (!part.empty() && !IsLatinLetter(part.front())) part.insert(part.begin(), kLeftToRightMark);
    part.push_back(kLeftToRightMark);
    return part;
}

}  // namespace kelvane
