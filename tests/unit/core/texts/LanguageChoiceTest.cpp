/*
 * Checks how ChooseLanguage turns an ordered list of the user's locale names into the code of one
 * available translation. A table runs each list against the same ten codes and expects either a
 * code or nullopt, which covers both English and no match. A second test offers regional variants
 * of one language side by side, to show that region or script decides between them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/texts/LanguageChoice.h"

namespace kelvane {
namespace {

// English has no code here, but it still ends the search: "en-GB" before "de-DE" gives nullopt,
// not "de".
constexpr std::string_view kAvailable[] = {"de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "ja", "zh_CN"};

struct Case {
    std::vector<std::string> preferred;
    std::optional<std::string> chosen;
};

TEST(LanguageChoice, FromTheUsersPreferencesToALanguageOfTheProgramOrEnglish) {
    const Case cases[] = {
        // Windows' tags.
        {{"de-DE"}, "de"},
        {{"de-AT", "en-US"}, "de"},
        {{"pt-BR"}, "pt_BR"},
        {{"pt-PT"}, "pt_BR"},
        {{"zh-CN"}, "zh_CN"},
        {{"zh-Hans-CN"}, "zh_CN"},
        {{"zh-SG"}, "zh_CN"},
        {{"ja-JP"}, "ja"},
        {{"zh-TW", "ja-JP"}, "ja"},
        {{"zh-Hant-TW"}, std::nullopt},
        {{"zh-HK"}, std::nullopt},
        {{"zh-Hant"}, std::nullopt},
        {{"sv-SE", "fi-FI", "nl-NL"}, "nl"},
        {{"en-GB", "de-DE"}, std::nullopt},
        {{"EN-us", "fr-FR"}, std::nullopt},
        {{"sv-SE"}, std::nullopt},
        {{}, std::nullopt},
        // Values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
        {{"pt_BR.UTF-8"}, "pt_BR"},
        {{"de_DE@euro"}, "de"},
        {{"ru_RU.KOI8-R"}, "ru"},
        {{"pl"}, "pl"},
        {{"C"}, std::nullopt},
        {{"C.UTF-8", "de_DE.UTF-8"}, std::nullopt},
        {{"POSIX"}, std::nullopt},
        {{"", "it_IT.UTF-8"}, "it"},
        {{"zh_TW.UTF-8"}, std::nullopt},
        {{"zh_CN.GB18030"}, "zh_CN"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The rows have no names, so the joined preferences identify a failing one.
        for (const std::string& p : c.preferred) shown += p + " ";
        EXPECT_EQ(ChooseLanguage(c.preferred, kAvailable), c.chosen) << shown;
    }
}

TEST(LanguageChoice, AnExactRegionBeatsTheBaseLanguage) {
    constexpr std::string_view available[] = {"pt_BR", "pt_PT", "zh_CN", "zh_TW"};
    EXPECT_EQ(ChooseLanguage(std::vector<std::string>{"pt-PT"}, available), "pt_PT");
    EXPECT_EQ(ChooseLanguage(std::vector<std::string>{"pt-BR"}, available), "pt_BR");
    // zh_HK is not offered, so the script Hant leads to zh_TW; the table above, with only zh_CN,
    // expects nullopt for Hant.
    EXPECT_EQ(ChooseLanguage(std::vector<std::string>{"zh-Hant-HK"}, available), "zh_TW");
    EXPECT_EQ(ChooseLanguage(std::vector<std::string>{"zh-Hans"}, available), "zh_CN");
}

}  // namespace
}  // namespace kelvane
