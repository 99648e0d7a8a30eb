#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/texts/LanguageChoice.h"
#include "linux/system/GettextLanguage.h"
#include "linux/system/GettextTranslation.h"
#include "tests/unit/linux/system/ScopedLanguage.h"

namespace kelvane::posix {
namespace {

// The languages of the translators' files, the first ten and the twenty that follow them. The
// build compiles a catalogue "kelvane-choice" for each, whose one text, "language", reads as
// its code: the test asks gettext which one it found.
constexpr std::string_view kAvailable[] = {
    "de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "ja", "zh_CN",
    "ar", "he", "fa", "tr", "ko", "vi", "id", "th", "hi", "uk",
    "cs", "hu", "el", "ro", "sv", "da", "fi", "nb", "pt_PT", "zh_TW",
};

// The catalogue gettext finds with LANGUAGE and the locale set so, or nothing for English.
std::optional<std::string> GettextsLanguage(const char* language, const char* locale) {
    static const GettextTranslation choice("kelvane-choice", KELVANE_TEST_CHOICE_LOCALE_DIR);
    const ScopedLanguage scoped(language, locale);
    EXPECT_TRUE(scoped.Set()) << locale;
    const std::optional<std::wstring> found = choice.Find(L"language");
    if (!found) return std::nullopt;
    return std::string(found->begin(), found->end());
}

// The language each program shows for one preference: the Windows program from Windows' tags,
// the Linux one from the locale (LANG, LC_ALL or LC_MESSAGES) and LANGUAGE. Both pick alike.
struct Preference {
    std::vector<std::string> windows;
    const char* locale;    // the locale of LC_MESSAGES, as setlocale(LC_ALL, "") made it
    const char* language;  // LANGUAGE, or nullptr where it is not set
    std::optional<std::string> shown;
};

TEST(GettextLanguage, TheLinuxProgramShowsTheLanguageTheWindowsOneShows) {
    const Preference cases[] = {
        {{"de-DE"}, "de_DE.UTF-8", nullptr, "de"},
        {{"de-AT"}, "de_AT.UTF-8", nullptr, "de"},
        {{"pt-PT"}, "pt_PT.UTF-8", nullptr, "pt_PT"},
        {{"pt-BR"}, "pt_BR.UTF-8", nullptr, "pt_BR"},
        {{"pt-AO"}, "pt_AO.UTF-8", nullptr, "pt_PT"},
        {{"pt"}, "pt", nullptr, "pt_BR"},
        {{"zh-TW"}, "zh_TW.UTF-8", nullptr, "zh_TW"},
        {{"zh-HK"}, "zh_HK.UTF-8", nullptr, "zh_TW"},
        {{"zh-MO"}, "zh_MO.UTF-8", nullptr, "zh_TW"},
        {{"zh-CN"}, "zh_CN.UTF-8", nullptr, "zh_CN"},
        {{"zh-SG"}, "zh_SG.UTF-8", nullptr, "zh_CN"},
        {{"zh-CN"}, "zh_CN.GB18030", nullptr, "zh_CN"},
        {{"nb-NO"}, "nb_NO.UTF-8", nullptr, "nb"},
        {{"nn-NO"}, "nn_NO.UTF-8", nullptr, "nb"},
        {{"no-NO"}, "no_NO.UTF-8", nullptr, "nb"},
        {{"sv-FI"}, "sv_FI.UTF-8", nullptr, "sv"},
        {{"ga-IE"}, "ga_IE.UTF-8", nullptr, std::nullopt},
        {{"en-US"}, "en_US.UTF-8", nullptr, std::nullopt},
        {{"sr-Latn-RS"}, "sr_RS.UTF-8@latin", nullptr, std::nullopt},
        // LANGUAGE first, where the locale is not C.
        {{"zh-HK", "ja-JP"}, "de_DE.UTF-8", "zh_HK:ja", "zh_TW"},
        {{"ga-IE", "nn-NO", "de-DE"}, "de_DE.UTF-8", "ga:nn:de", "nb"},
        {{"en-GB", "de-DE"}, "de_DE.UTF-8", "en_GB:de", std::nullopt},
        {{"ga-IE", "pt-PT"}, "de_DE.UTF-8", "ga::pt_PT.UTF-8", "pt_PT"},
        {{"fr-FR"}, "fr_FR.UTF-8", "", "fr"},
        // gettext's C locale is English, whatever LANGUAGE says.
        {{}, "C", "de", std::nullopt},
    };
    for (const Preference& c : cases) {
        const std::string shown = std::string(c.locale) + " LANGUAGE=" + (c.language ? c.language : "(unset)");
        EXPECT_EQ(ChooseLanguage(c.windows, kAvailable), c.shown) << shown;
        const std::optional<std::string> set = LanguageForGettext(c.locale, c.language ? c.language : "", kAvailable);
        // The locale's name is read by gettext as a LANGUAGE of one entry is: under C.UTF-8, which
        // every system has and gettext does not ignore LANGUAGE under, it stands for the locale.
        const bool c_locale = std::string_view(c.locale) == "C";
        const char* language = set ? set->c_str() : c.language && *c.language ? c.language : c.locale;
        EXPECT_EQ(GettextsLanguage(c_locale ? c.language : language, c_locale ? "C" : "C.UTF-8"), c.shown) << shown;
    }
}

// Only where gettext would not find the catalogue itself; the user's own entries stay first,
// for GTK's catalogues.
TEST(GettextLanguage, LanguageIsSetOnlyWhereGettextNeedsIt) {
    const struct {
        const char* locale;
        const char* language;
        std::optional<std::string> set;
    } cases[] = {
        {"zh_HK.UTF-8", "", "zh_HK.UTF-8:zh_TW"},
        {"nn_NO.UTF-8", "", "nn_NO.UTF-8:nb"},
        {"de_DE.UTF-8", "zh_HK:ja", "zh_HK:zh_TW:ja"},
        {"de_DE.UTF-8", "ga:en:de", "ga:en:C"},
        {"de_DE.UTF-8", "ga:en:eo", std::nullopt},
        {"pt_PT.UTF-8", "", std::nullopt},
        {"de_AT.UTF-8", "", std::nullopt},
        {"de_DE.UTF-8", "fr:de", std::nullopt},
        {"C", "zh_HK", std::nullopt},
        {"POSIX", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageForGettext(c.locale, c.language, kAvailable), c.set) << c.locale << " " << c.language;
    }
    // Where gettext would find another catalogue for the entry, the chosen one goes before it.
    constexpr std::string_view portuguese[] = {"pt", "pt_PT"};
    EXPECT_EQ(LanguageForGettext("pt_AO.UTF-8", "", portuguese), "pt_PT:pt_AO.UTF-8");
    EXPECT_EQ(LanguageForGettext("pt_BR.UTF-8", "", portuguese), std::nullopt);
}

}  // namespace
}  // namespace kelvane::posix
