#include "linux/system/GettextTranslation.h"

#include <libintl.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "linux/system/GlibUtf8.h"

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

std::string LocaleFolder(const std::string& fromProgramFolder, const std::string& installed) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return installed;
    return (program.parent_path() / fromProgramFolder).lexically_normal().string();
}

}  // namespace kelvane::posix
