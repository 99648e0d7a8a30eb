#pragma once

#include <string>

#include "core/texts/Translation.h"

namespace kelvane::posix {

// The texts of the user's language from the program's gettext catalogues: the language is
// gettext's choice, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG once setlocale has run (and
// UseNearestLanguage has pointed it to the nearest catalogue). Under the C locale gettext
// ignores LANGUAGE, and so the program speaks English there, as every other program of the
// desktop does.
class GettextTranslation final : public Translation {
public:
    // Reads the catalogues `domain`.mo under `localeFolder`/<language>/LC_MESSAGES, in UTF-8
    // whatever the locale's character set.
    GettextTranslation(std::string domain, const std::string& localeFolder);

    std::optional<std::wstring> Find(std::wstring_view english) const override;
    std::optional<std::wstring> FindPlural(std::wstring_view english, std::uint64_t count) const override;
    // Whether the language of the catalogue gettext chose (its header's Language) runs from
    // right to left.
    bool RightToLeft() const override;

private:
    std::string m_domain;
};

// Where the program's catalogues are: the same path relative to the folder of the running
// program (`fromProgramFolder`, such as "../share/locale"), so that a run from the build tree
// reads the build's catalogues and an installed program those of its own prefix, wherever that
// is; `installed` where the program cannot tell its own path.
std::string LocaleFolder(const std::string& fromProgramFolder, const std::string& installed);

}  // namespace kelvane::posix
