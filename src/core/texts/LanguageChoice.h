#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane {

// The language to show, from the user's preferred languages, best first: Windows' tags
// ("de-DE", "pt-BR", "zh-Hans-CN") or the values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// ("pt_BR.UTF-8", "de_DE@euro", "C"). Each preference in turn: the available language of
// exactly that language and region, else one of the same language (de-AT gives de, pt-PT
// pt_BR), never Simplified Chinese for Traditional (zh-TW, zh-HK, zh-MO, zh-Hant). English,
// C or POSIX stops the search. Nothing means English. `available` holds codes as the .po files
// are named ("de", "pt_BR", "zh_CN").
std::optional<std::string> ChooseLanguage(std::span<const std::string> preferred,
                                          std::span<const std::string_view> available);

}  // namespace kelvane
