/*
 * Checks which languages are written from right to left, and how left-to-right pieces such as
 * sizes and paths are marked inside their texts. The first group asks about language codes alone,
 * one test for each code. The second puts a catalogue in use through Choose, because the direction
 * and the marks depend on the translation in use at the time of the call.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "core/texts/CompiledCatalogue.h"
#include "core/texts/EmbeddedTranslation.h"
#include "core/texts/WritingDirection.h"

namespace kelvane {
namespace {

// Codes come both as catalogues write them, ar_EG, and as tags, fa-IR, so either separator has to
// end the language part.
struct DirectionCase {
    std::string_view code;
    bool rightToLeft;
};

class LanguageDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(LanguageDirection, FollowsTheLanguagesScriptWhateverItsRegion) {
    EXPECT_EQ(IsRightToLeftLanguage(GetParam().code), GetParam().rightToLeft) << GetParam().code;
}

// Arabic, Hebrew and Persian and their regions; languages that merely start with their letters
// (Mapuche "arn", Herero "hz", Fang "fan") and the program's left-to-right ones are not.
INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageDirection,
    ::testing::Values(DirectionCase{"ar", true}, DirectionCase{"he", true}, DirectionCase{"fa", true},
                      DirectionCase{"ar_EG", true}, DirectionCase{"fa-IR", true}, DirectionCase{"ur", true},
                      DirectionCase{"he@hebrew", true}, DirectionCase{"arn", false}, DirectionCase{"hz", false},
                      DirectionCase{"fan", false}, DirectionCase{"tr", false}, DirectionCase{"th", false},
                      DirectionCase{"hi", false}, DirectionCase{"pt_BR", false}, DirectionCase{"zh_TW", false},
                      DirectionCase{"", false}, DirectionCase{"a", false}));

class ChosenDirection : public ::testing::Test {
protected:
    void Choose(std::string_view code) {
        const CompiledCatalogue catalogue = CompiledCatalogues();
        const CompiledLanguage* language = FindCompiledLanguage(catalogue, code);
        ASSERT_NE(language, nullptr) << code;
        m_translation.emplace(catalogue.msgids, *language);
        UseTranslation(&*m_translation);
    }
    // Withdraws the translation while m_translation still exists, and lets the next test start in
    // English.
    void TearDown() override { UseTranslation(nullptr); }

private:
    std::optional<EmbeddedTranslation> m_translation;
};

TEST_F(ChosenDirection, IsTheCataloguesLanguages) {
    // No translation is in use yet, so this is the direction of the English texts.
    EXPECT_FALSE(TextsRunRightToLeft());
    Choose("ar");
    EXPECT_TRUE(TextsRunRightToLeft());
    // Going back from Arabic shows that the direction follows each change and is not kept from the
    // first language chosen.
    Choose("pl");
    EXPECT_FALSE(TextsRunRightToLeft());
}

TEST_F(ChosenDirection, LeftToRightPartsAreMarkedInRightToLeftLanguagesOnly) {
    EXPECT_EQ(LeftToRightRun(L"3.74 GB"), L"3.74 GB");
    EXPECT_EQ(LeftToRightStart(L"E:"), L"E:");
    Choose("ar");
    // U+200E is the invisible left-to-right mark. Digits and punctuation have no firm direction of
    // their own, so without marks the surrounding Arabic could reorder the number and its unit.
    EXPECT_EQ(LeftToRightRun(L"3.74 GB"), L"\u200E3.74 GB\u200E");
    // The drive's letter already sets the direction at the front, so only the colon at the end
    // needs a mark after it. A path that begins with a slash has no such letter in front and gets
    // one at both ends.
    EXPECT_EQ(LeftToRightStart(L"E:"), L"E:\u200E");
    // A unit in the language's script needs no mark; a folder's leading slash does.
    EXPECT_EQ(LeftToRightRun(L"3.74 \u063A\u064A\u063A\u0627\u0628\u0627\u064A\u062A"),
              L"3.74 \u063A\u064A\u063A\u0627\u0628\u0627\u064A\u062A");
    EXPECT_EQ(LeftToRightStart(L"/media/anna/CARD"), L"\u200E/media/anna/CARD\u200E");
    Choose("ja");
    EXPECT_EQ(LeftToRightRun(L"3.74 GB"), L"3.74 GB");
    EXPECT_EQ(LeftToRightStart(L"E:"), L"E:");
}

}  // namespace
}  // namespace kelvane
