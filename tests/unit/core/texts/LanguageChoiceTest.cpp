/*
 * Checks which catalogue is chosen for a user's ordered list of preferred languages. The tables
 * pair such a list with the expected code and run through ExpectChoices against a given set of
 * available catalogues, so the same preferences can be tried with more or fewer languages.
 * Preferences may be Windows tags or the values of locale variables. The last test uses
 * ChooseLanguageFrom, which also reports the position of the preference that settled the matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/texts/LanguageChoice.h"

namespace kelvane {
namespace {

// The languages of the translators' files: the first ten, and the twenty that follow them.
constexpr std::string_view kAvailable[] = {
    "de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "ja", "zh_CN",
    "ar", "he", "fa", "tr", "ko", "vi", "id", "th", "hi", "uk",
    "cs", "hu", "el", "ro", "sv", "da", "fi", "nb", "pt_PT", "zh_TW",
};
// The first ten only.
constexpr std::string_view kFirstTen[] = {"de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "ja", "zh_CN"};

// One list of preferences, the most wanted first, and the catalogue it should lead to. A chosen
// value of nullopt stands for English, which has no catalogue in these lists.
struct Case {
    std::vector<std::string> preferred;
    std::optional<std::string> chosen;
};

void ExpectChoices(std::span<const Case> cases, std::span<const std::string_view> available) {
    for (const Case& c : cases) {
        // The preferences are joined only to name the failing row, since the rows have no names of
        // their own.
        std::string shown;
        for (const std::string& p : c.preferred) shown += p + " ";
        EXPECT_EQ(ChooseLanguage(c.preferred, available), c.chosen) << shown;
    }
}

TEST(LanguageChoice, FromTheUsersPreferencesToALanguageOfTheProgramOrEnglish) {
    // The search ends at the first preference that can be met, and English counts as met: en-GB
    // before de-DE gives nullopt, not German, and C.UTF-8 does the same. An unknown language such
    // as ga-IE, or an empty entry, is passed over and the next one is tried.
    const Case cases[] = {
        // Windows' tags.
        {{"de-DE"}, "de"},
        {{"de-AT", "en-US"}, "de"},
        {{"ar-SA"}, "ar"},
        {{"he-IL"}, "he"},
        {{"ko-KR"}, "ko"},
        {{"uk-UA"}, "uk"},
        {{"sv-FI"}, "sv"},
        {{"sv-SE", "fi-FI", "nl-NL"}, "sv"},
        {{"ga-IE", "fi-FI", "nl-NL"}, "fi"},
        {{"ja-JP"}, "ja"},
        {{"en-GB", "de-DE"}, std::nullopt},
        {{"EN-us", "fr-FR"}, std::nullopt},
        {{"ga-IE"}, std::nullopt},
        {{}, std::nullopt},
        // Portuguese: Brazil's, and Portugal's for every other region; plain "pt" is Brazil's,
        // as Windows' neutral Portuguese is.
        {{"pt-BR"}, "pt_BR"},
        {{"pt-PT"}, "pt_PT"},
        {{"pt-AO"}, "pt_PT"},
        {{"pt-MZ"}, "pt_PT"},
        {{"pt"}, "pt_BR"},
        {{"PT-pt"}, "pt_PT"},
        // Chinese by its script.
        {{"zh-CN"}, "zh_CN"},
        {{"zh-SG"}, "zh_CN"},
        {{"zh-Hans"}, "zh_CN"},
        {{"zh-Hans-CN"}, "zh_CN"},
        {{"zh-Hans-HK"}, "zh_CN"},
        {{"zh"}, "zh_CN"},
        {{"zh-TW"}, "zh_TW"},
        {{"zh-HK"}, "zh_TW"},
        {{"zh-MO"}, "zh_TW"},
        {{"zh-Hant"}, "zh_TW"},
        {{"zh-Hant-TW"}, "zh_TW"},
        {{"zh-Hant-CN"}, "zh_TW"},
        // Norwegian: Bokmål for Nynorsk and plain Norwegian readers.
        {{"nb-NO"}, "nb"},
        {{"nn-NO"}, "nb"},
        {{"nn"}, "nb"},
        {{"no-NO"}, "nb"},
        {{"no"}, "nb"},
        // Values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
        {{"pt_BR.UTF-8"}, "pt_BR"},
        {{"pt_PT.UTF-8"}, "pt_PT"},
        {{"pt_PT@euro"}, "pt_PT"},
        {{"de_DE@euro"}, "de"},
        {{"ru_RU.KOI8-R"}, "ru"},
        {{"pl"}, "pl"},
        {{"zh_TW.UTF-8"}, "zh_TW"},
        {{"zh_HK.UTF-8"}, "zh_TW"},
        {{"zh_CN.GB18030"}, "zh_CN"},
        {{"nn_NO.UTF-8"}, "nb"},
        {{"C"}, std::nullopt},
        {{"C.UTF-8", "de_DE.UTF-8"}, std::nullopt},
        {{"POSIX"}, std::nullopt},
        {{"", "it_IT.UTF-8"}, "it"},
    };
    ExpectChoices(cases, kAvailable);
}

// Where a language's region or script has no catalogue yet: another region of it, never the
// other script of Chinese.
TEST(LanguageChoice, WithTheFirstTenOnly) {
    // A Taiwanese reader who also lists Japanese gets Japanese, although zh_CN is available, while
    // a reader from Portugal does get pt_BR. The Swedish, Finnish and Dutch list, which gives sv
    // with the full set, gets down to its third entry here.
    const Case cases[] = {
        {{"pt-PT"}, "pt_BR"},
        {{"pt"}, "pt_BR"},
        {{"zh-TW", "ja-JP"}, "ja"},
        {{"zh-Hant-TW"}, std::nullopt},
        {{"zh-HK"}, std::nullopt},
        {{"zh_TW.UTF-8"}, std::nullopt},
        {{"nn-NO", "de-DE"}, "de"},
        {{"sv-SE", "fi-FI", "nl-NL"}, "nl"},
    };
    ExpectChoices(cases, kFirstTen);
}

TEST(LanguageChoice, AnExactRegionBeatsTheRegionItReadsAndTheBaseLanguage) {
    // The order of this list must not matter: pt stands first, yet pt-MZ takes pt_PT, and nn
    // stands before nb, yet plain "no" takes nb. German for Austria falls back to the base de and
    // not to de_CH, the catalogue of another region.
    constexpr std::string_view available[] = {"pt", "pt_PT", "pt_BR", "pt_AO", "de_CH", "de", "nn", "nb"};
    const Case cases[] = {
        {{"pt-AO"}, "pt_AO"},  {{"pt-MZ"}, "pt_PT"}, {{"pt-BR"}, "pt_BR"}, {{"pt"}, "pt"},
        {{"de-CH"}, "de_CH"},  {{"de-AT"}, "de"},    {{"de"}, "de"},
        {{"nn-NO"}, "nn"},     {{"no"}, "nb"},
    };
    ExpectChoices(cases, available);
}

TEST(LanguageChoice, TellsWhichPreferenceDecided) {
    const std::vector<std::string> toGerman{"ga-IE", "", "de-AT", "fr-FR"};
    const LanguageChoice german = ChooseLanguageFrom(toGerman, kAvailable);
    EXPECT_EQ(german.language, "de");
    // Positions count from 0 and include the entries passed over: ga-IE is 0, the empty one 1 and
    // de-AT 2.
    EXPECT_EQ(german.preference, 2U);
    const std::vector<std::string> toEnglish{"ga-IE", "en-IE", "de-DE"};
    const LanguageChoice english = ChooseLanguageFrom(toEnglish, kAvailable);
    EXPECT_EQ(english.language, std::nullopt);
    // English leaves the language empty as well, so the position is what tells "English was asked
    // for" from "nothing matched".
    EXPECT_EQ(english.preference, 1U);
    const std::vector<std::string> none{"ga-IE", "cy-GB"};
    // When nothing matches, the position equals the size of the list, one past its last entry.
    EXPECT_EQ(ChooseLanguageFrom(none, kAvailable).preference, 2U);
}

}  // namespace
}  // namespace kelvane
