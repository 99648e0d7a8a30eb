#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane::posix {

// The LANGUAGE that makes gettext find, among the program's catalogues (`available`, codes as
// the .po files are named), the one ChooseLanguage picks from the same preferences, as the
// Windows program picks: gettext's own list of preferences (LANGUAGE's entries where it is set,
// else the locale of LC_MESSAGES) with the chosen code after the entry that chose it, or "C"
// (where gettext stops) after an English one. The entries before it stay first, and the entry
// itself where it can, so that every other catalogue of the process (GTK's own) is found as
// before. Nothing where gettext finds the
// chosen catalogue by itself, and under the C locale, where gettext ignores LANGUAGE.
// `messagesLocale` is setlocale(LC_MESSAGES, nullptr)'s answer, `language` LANGUAGE's value.
std::optional<std::string> LanguageForGettext(std::string_view messagesLocale, std::string_view language,
                                              std::span<const std::string_view> available);

// Sets LANGUAGE as above for the process: after setlocale(LC_ALL, ""), before gettext is first
// asked for a text.
void UseNearestLanguage(std::span<const std::string_view> available);

}  // namespace kelvane::posix
