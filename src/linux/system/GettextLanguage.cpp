#include "linux/system/GettextLanguage.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <vector>

#include "core/texts/LanguageChoice.h"

namespace kelvane::posix {

namespace {

std::vector<std::string> Entries(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(':'), list.size());
        if (end > 0) entries.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return entries;
}

// Whether gettext finds the catalogue `code` for one entry of its list: it tries the entry's
// language with its territory and modifier, then without them ("pt_PT.UTF-8@euro": pt_PT@euro,
// pt@euro, pt_PT, pt), as the names are written.
bool GettextFinds(std::string_view entry, std::string_view code) {
    const std::size_t at = entry.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view{} : entry.substr(at);
    const std::string_view name = entry.substr(0, std::min(entry.find_first_of(".@"), entry.size()));
    const std::string_view language = name.substr(0, std::min(name.find('_'), name.size()));
    for (std::string_view base : {name, language}) {
        if (code == std::string(base) + std::string(modifier) || code == base) return true;
    }
    return false;
}

bool GettextFindsAny(std::span<const std::string> entries, std::span<const std::string_view> available) {
    for (const std::string& entry : entries) {
        for (std::string_view code : available) {
            if (GettextFinds(entry, code)) return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> LanguageForGettext(std::string_view messagesLocale, std::string_view language,
                                              std::span<const std::string_view> available) {
    if (messagesLocale.empty() || messagesLocale == "C" || messagesLocale == "POSIX") return std::nullopt;
    const std::vector<std::string> entries = Entries(language.empty() ? messagesLocale : language);
    const LanguageChoice choice = ChooseLanguageFrom(entries, available);
    if (choice.preference >= entries.size()) return std::nullopt;  // gettext finds none of them either
    const std::string& decider = entries[choice.preference];
    const std::span<const std::string> later = std::span(entries).subspan(choice.preference + 1);
    if (choice.language ? GettextFinds(decider, *choice.language)
                        : decider == "C" || decider == "POSIX" || !GettextFindsAny(later, available)) {
        return std::nullopt;
    }
    std::string list;
    for (std::size_t i = 0; i < choice.preference; ++i) list += entries[i] + ":";
    if (!choice.language) return list + decider + ":C";
    // Before the entry where gettext would find another catalogue for it (pt_AO finds pt where
    // pt_PT is the nearer).
    if (GettextFindsAny(std::span(&decider, 1), available)) {
        list += *choice.language + ":" + decider;
    } else {
        list += decider + ":" + *choice.language;
    }
    for (const std::string& entry : later) list += ":" + entry;
    return list;
}

void UseNearestLanguage(std::span<const std::string_view> available) {
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    const char* language = std::getenv("LANGUAGE");
    const std::optional<std::string> list = LanguageForGettext(locale ? locale : "C", language ? language : "", available);
    if (list) ::setenv("LANGUAGE", list->c_str(), 1);
}

}  // namespace kelvane::posix
