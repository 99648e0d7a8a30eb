#include "linux/system/GettextTranslation.h"

#include <libintl.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/texts/WritingDirection.h"
#include "linux/system/GlibUtf8.h"
#include "linux/system/ProgramFolder.h"

namespace kelvane::posix {

GettextTranslation::GettextTranslation(std::string domain, const std::string& localeFolder)
    : m_domain(std::move(domain)) {
    bindtextdomain(m_domain.c_str(), localeFolder.c_str());
    bind_textdomain_codeset(m_domain.c_str(), "UTF-8");
}

// gettext hands back the very msgid it was given where it has no translation.
std::optional<std::wstring> GettextTranslation::Find(std::wstring_view english) const {
    // The empty msgid is the catalogue's header, no text of the program.
    if (english.empty()) return std::nullopt;
    const std::string msgid = glib::ToUtf8(english);
    const char* text = dgettext(m_domain.c_str(), msgid.c_str());
    if (text == msgid.c_str()) return std::nullopt;
    return glib::FromUtf8(text);
}

std::optional<std::wstring> GettextTranslation::FindPlural(std::wstring_view english, std::uint64_t count) const {
    if (english.empty()) return std::nullopt;
    const std::string msgid = glib::ToUtf8(english);
    const std::string plural = msgid;  // English keeps one text for every number
    const char* text = dngettext(m_domain.c_str(), msgid.c_str(), plural.c_str(), static_cast<unsigned long>(count));
    if (text == msgid.c_str() || text == plural.c_str()) return std::nullopt;
    return glib::FromUtf8(text);
}

bool GettextTranslation::RightToLeft() const {
    // The empty msgid gives the chosen catalogue's header, and "" where gettext chose none.
    const std::string_view header = dgettext(m_domain.c_str(), "");
    constexpr std::string_view kField = "Language: ";
    std::size_t at = header.find(kField);
    while (at != std::string_view::npos && at != 0 && header[at - 1] != '\n') at = header.find(kField, at + 1);
    if (at == std::string_view::npos) return false;
    const std::string_view rest = header.substr(at + kField.size());
    return IsRightToLeftLanguage(rest.substr(0, rest.find('\n')));
}

std::string LocaleFolder(const std::string& fromProgramFolder, const std::string& installed) {
    return DataFolder(fromProgramFolder, installed);
}

}  // namespace kelvane::posix
