/*
 * Exercises catalogue lookup, the filling of named values and the choice of plural forms against a
 * small German table held in memory. The fixture fills the table and installs it, TextOf and
 * TranslatePlural then consult it, and an English text without a usable entry comes back
 * unchanged. The last test has no fixture and needs a state with nothing installed, so each test
 * that installs a translation must withdraw it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/texts/Catalogue.h"
#include "core/texts/Translation.h"

namespace kelvane {
namespace {

// A language given as a table; plural forms by the English rule of one and many.
class TableTranslation : public Translation {
public:
    // std::less<> lets find take a wstring_view without first building a wstring.
    std::map<std::wstring, std::wstring, std::less<>> texts;
    // The first text of the pair serves a count of exactly 1, the second the other counts, 0
    // included.
    std::map<std::wstring, std::pair<std::wstring, std::wstring>, std::less<>> plurals;

    std::optional<std::wstring> Find(std::wstring_view english) const override {
        const auto found = texts.find(english);
        // An empty entry is returned as a found but empty text; the fallback to English happens in
        // the code that calls Find.
        return found == texts.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::wstring> FindPlural(std::wstring_view english, std::uint64_t count) const override {
        const auto found = plurals.find(english);
        if (found == plurals.end()) return std::nullopt;
        return count == 1 ? found->second.first : found->second.second;
    }
};

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        language.texts[L"Available drives"] = L"Verfügbare Laufwerke";
        // The values stand in the reverse of the English order, so filling them by position
        // instead of by name would swap the two sizes.
        language.texts[L"Size of disk = {size}, Free space available = {free}"] = L"Frei: {free} von {size}";
        language.texts[L"Version: unknown"] = L"";  // an entry the translator left empty
        language.plurals[L"You have $ seconds to do this."] = {L"Noch $ Sekunde.", L"Noch $ Sekunden."};
        UseTranslation(&language);
    }
    void TearDown() override { UseTranslation(nullptr); }

    TableTranslation language;
};

TEST_F(TranslationTest, CatalogueTextsComeInTheChosenLanguageWithTheirValuesInTheTranslatorsOrder) {
    EXPECT_EQ(TextOf(TextId::DriveListTitle), L"Verfügbare Laufwerke");
    EXPECT_EQ(TextOf(TextId::DriveSpace, {{L"size", L"3,74 GB"}, {L"free", L"1,00 KB"}}),
              L"Frei: 1,00 KB von 3,74 GB");
}

TEST_F(TranslationTest, AMissingOrEmptyTextShowsInEnglish) {
    EXPECT_EQ(TextOf(TextId::HintRow), L"Please connect your camera to the USB port and turn it on");
    EXPECT_EQ(TextOf(TextId::VersionUnknown), L"Version: unknown");
    // "Restart" has no entry in plurals, so FindPlural gives nullopt and the English text is
    // returned.
    EXPECT_EQ(TranslatePlural(L"Restart", 2), L"Restart");
}

TEST_F(TranslationTest, PluralFormsFollowTheCount) {
    EXPECT_EQ(TranslatePlural(L"You have $ seconds to do this.", 1), L"Noch $ Sekunde.");
    EXPECT_EQ(TranslatePlural(L"You have $ seconds to do this.", 5), L"Noch $ Sekunden.");
}

TEST(Translation, WithoutAChosenLanguageEverythingIsEnglish) {
    EXPECT_EQ(Translate(L"Exit"), L"Exit");
    EXPECT_EQ(TranslatePlural(L"You have $ seconds to do this.", 1), L"You have $ seconds to do this.");
}

}  // namespace
}  // namespace kelvane
