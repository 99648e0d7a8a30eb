#pragma once

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

// gettext's counter of catalogue changes: a new value makes it look the texts up anew, as its
// manual says to do after LANGUAGE changes.
extern "C" int _nl_msg_cat_cntr;

namespace kelvane::posix {

// The language environment of one test case, as gettext reads it at a start: LANGUAGE and a
// locale. Everything comes back at the end.
class ScopedLanguage {
public:
    ScopedLanguage(const char* language, const char* locale) {
        if (const char* before = std::getenv("LANGUAGE")) m_language = before;
        if (language) {
            ::setenv("LANGUAGE", language, 1);
        } else {
            ::unsetenv("LANGUAGE");
        }
        m_locale = std::setlocale(LC_ALL, nullptr);
        m_set = std::setlocale(LC_ALL, locale) != nullptr;
        ++_nl_msg_cat_cntr;
    }
    ~ScopedLanguage() {
        if (m_language) {
            ::setenv("LANGUAGE", m_language->c_str(), 1);
        } else {
            ::unsetenv("LANGUAGE");
        }
        std::setlocale(LC_ALL, m_locale.c_str());
        ++_nl_msg_cat_cntr;
    }
    bool Set() const { return m_set; }

private:
    std::optional<std::string> m_language;
    std::string m_locale;
    bool m_set = false;
};

}  // namespace kelvane::posix
