#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane {

// The language to show, from the user's preferred languages, best first: Windows' tags
// ("de-DE", "pt-BR", "zh-Hans-CN") or the values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// ("pt_BR.UTF-8", "de_DE@euro", "C"). `available` holds codes as the .po files are named ("de",
// "pt_BR", "zh_CN"). Each preference in turn, the nearest available language of it:
//  - exactly that language and region: pt-PT gives pt_PT, pt-BR pt_BR;
//  - else the region its region reads: Portuguese outside Brazil is written as in Portugal
//    (pt-AO, pt-MZ give pt_PT, as CLDR's parent locales have it), and a plain "pt" is
//    Brazil's, as Windows' neutral Portuguese (LANG_PORTUGUESE's default sublanguage) and
//    CLDR's "pt" are;
//  - else the language without a region (de-AT gives de), else with another one (pt-PT gives
//    pt_BR where pt_PT is missing);
//  - Chinese only in its own script: Traditional for zh-TW, zh-HK, zh-MO and zh-Hant (zh_TW),
//    Simplified for the rest (zh_CN), never one for the other;
//  - else the language its readers read: Norwegian Nynorsk and plain Norwegian (nn, no) read
//    Bokmål (nb), as Windows' Nynorsk falls back on it.
// English, C or POSIX stops the search. Nothing means English.
std::optional<std::string> ChooseLanguage(std::span<const std::string> preferred,
                                          std::span<const std::string_view> available);

// ChooseLanguage's answer, and which preference gave it: its index in `preferred`, or
// preferred.size() where none did and the program speaks English for want of a language.
struct LanguageChoice {
    std::optional<std::string> language;
    std::size_t preference = 0;
};
LanguageChoice ChooseLanguageFrom(std::span<const std::string> preferred,
                                  std::span<const std::string_view> available);

}  // namespace kelvane
