#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/texts/CompiledCatalogue.h"
#include "core/texts/EmbeddedTranslation.h"
#include "core/texts/Messages.h"
#include "core/texts/Translation.h"
#include "linux/system/GettextTranslation.h"
#include "tests/unit/linux/system/ScopedLanguage.h"

namespace kelvane::posix {
namespace {

const GettextTranslation& Catalogues() {
    static const GettextTranslation translation("kelvane", KELVANE_TEST_LOCALE_DIR);
    return translation;
}

constexpr wchar_t kSeconds[] = L"You have $ seconds to do this.";

TEST(GettextTranslation, FindsTheTextsOfTheLanguageThatLanguageNames) {
    const ScopedLanguage polish("pl", "C.UTF-8");
    ASSERT_TRUE(polish.Set());
    EXPECT_EQ(Catalogues().Find(L"Exit"), L"Zakończ");
    const ScopedLanguage japanese("ja:de", "C.UTF-8");
    EXPECT_EQ(Catalogues().Find(L"Exit"), L"終了");
    // The first language of the list that has a translation.
    const ScopedLanguage firstWithTranslation("eo:de", "C.UTF-8");
    EXPECT_EQ(Catalogues().Find(L"Exit"), L"Beenden");
}

// The direction is the one of the catalogue gettext chose, not of the first language asked for:
// a drive row takes its right-to-left marks from it.
TEST(GettextTranslation, RunsRightToLeftWhereTheChosenCatalogueDoes) {
    const struct {
        const char* language;
        bool rightToLeft;
    } cases[] = {{"ar", true}, {"he", true}, {"fa", true}, {"de", false}, {"ja", false},
                 {"eo:he", true}, {"eo", false}, {"ar_EG:de", true}};
    for (const auto& c : cases) {
        const ScopedLanguage language(c.language, "C.UTF-8");
        EXPECT_EQ(Catalogues().RightToLeft(), c.rightToLeft) << c.language;
    }
}

TEST(GettextTranslation, PolishSecondsTakeTheirThreeForms) {
    const ScopedLanguage polish("pl", "C.UTF-8");
    const struct {
        std::uint64_t count;
        const wchar_t* text;
    } cases[] = {
        {1, L"Masz na to $ sekundę."},
        {2, L"Masz na to $ sekundy."},
        {4, L"Masz na to $ sekundy."},
        {5, L"Masz na to $ sekund."},
        {12, L"Masz na to $ sekund."},
        {22, L"Masz na to $ sekundy."},
        {0, L"Masz na to $ sekund."},
    };
    for (const auto& c : cases) EXPECT_EQ(Catalogues().FindPlural(kSeconds, c.count), c.text) << c.count;
}

TEST(GettextTranslation, NothingWhereTheLanguageHasNoText) {
    const ScopedLanguage german("de", "C.UTF-8");
    EXPECT_EQ(Catalogues().Find(L"A text no program shows"), std::nullopt);
    EXPECT_EQ(Catalogues().FindPlural(L"A text no program shows", 2), std::nullopt);
    // The empty msgid is the catalogue's header, no translation of an empty text.
    EXPECT_EQ(Catalogues().Find(L""), std::nullopt);
    const ScopedLanguage noTranslation("eo", "C.UTF-8");
    EXPECT_EQ(Catalogues().Find(L"Exit"), std::nullopt);
    EXPECT_EQ(Catalogues().FindPlural(kSeconds, 5), std::nullopt);
}

// Both programs show the seconds line from the catalogue's English text: the Linux program
// through gettext's plural rules, the Windows program through the ones it carries. They agree
// in every language on every number a countdown shows, and beyond.
TEST(GettextTranslation, TheSecondsLineReadsAsTheWindowsProgramShowsIt) {
    const auto& languages = CompiledCatalogues().languages;
    ASSERT_GE(languages.size(), 10U);
    for (const CompiledLanguage& language : languages) {
        const ScopedLanguage chosen(std::string(language.code).c_str(), "C.UTF-8");
        const EmbeddedTranslation carried(CompiledCatalogues().msgids, language);
        for (std::int32_t seconds = 0; seconds <= 130; ++seconds) {
            UseTranslation(&Catalogues());
            const std::wstring onLinux = SecondsLine(seconds);
            UseTranslation(&carried);
            const std::wstring onWindows = SecondsLine(seconds);
            UseTranslation(nullptr);
            EXPECT_EQ(onLinux, onWindows) << language.code << " " << seconds;
            EXPECT_EQ(onLinux.find(L"You have"), std::wstring::npos) << language.code << " " << seconds;
        }
    }
}

// gettext's rule: LANGUAGE counts only once a locale other than C is set.
TEST(GettextTranslation, TheCLocaleIsEnglishWhateverLanguageSays) {
    const ScopedLanguage german("de", "C");
    EXPECT_EQ(Catalogues().Find(L"Exit"), std::nullopt);
}

}  // namespace
}  // namespace kelvane::posix
