/*
 * Checks how translated texts are looked up by their English text in catalogues compiled into the
 * test program. The tests build a translation from the shared list of msgids and one language's
 * texts, then ask it for plain texts, or for plural texts with a count. A lookup that finds
 * nothing gives nullopt, and the English fallback appears only one level up, in TextOf. That last
 * path goes through UseTranslation, which sets state shared by the whole process, so the test that
 * uses it has to undo it.
 */
#include <gtest/gtest.h>

#include "core/texts/Catalogue.h"
#include "core/texts/CompiledCatalogue.h"
#include "core/texts/EmbeddedTranslation.h"

namespace kelvane {
namespace {

// The catalogues of tests/unit/core/texts/po, compiled as the program's are.
class EmbeddedTranslationTest : public ::testing::Test {
protected:
    const CompiledLanguage& Language(std::string_view code) {
        const CompiledLanguage* language = FindCompiledLanguage(CompiledCatalogues(), code);
        EXPECT_NE(language, nullptr) << code;
        return *language;
    }
};

TEST_F(EmbeddedTranslationTest, FindsTextsByTheirEnglishTextIncludingThoseOverSeveralLines) {
    const EmbeddedTranslation polish(CompiledCatalogues().msgids, Language("pl"));
    EXPECT_EQ(polish.Find(L"Available drives"), L"Dostępne napędy");
    EXPECT_EQ(polish.Find(L"It appears that no disk has been selected.\nPlease select the disk drive"),
              L"Wygląda na to, że nie wybrano dysku.\nWybierz napęd");
    EXPECT_EQ(polish.Code(), "pl");
}

TEST_F(EmbeddedTranslationTest, FuzzyEmptyObsoleteAndUnknownEntriesAreNotFound) {
    const EmbeddedTranslation polish(CompiledCatalogues().msgids, Language("pl"));
    // "Available drive" is one letter short of the known "Available drives", so it shows that only
    // a complete match counts.
    for (std::wstring_view english : {L"Restart", L"Exit", L"Write data to camera", L"Available drive", L""}) {
        // The lengths 7, 4, 20, 15 and 0 all differ, so the number in a failure message tells
        // which text it was.
        EXPECT_EQ(polish.Find(english), std::nullopt) << english.size();
    }
    // Known in another language only.
    const EmbeddedTranslation japanese(CompiledCatalogues().msgids, Language("ja"));
    EXPECT_EQ(japanese.Find(L"It appears that no disk has been selected.\nPlease select the disk drive"), std::nullopt);
}

TEST_F(EmbeddedTranslationTest, PluralFormsFollowTheLanguagesRule) {
    const EmbeddedTranslation polish(CompiledCatalogues().msgids, Language("pl"));
    const EmbeddedTranslation japanese(CompiledCatalogues().msgids, Language("ja"));
    const std::wstring_view seconds = L"You have $ seconds to do this.";
    // Polish has one form for 1, one for numbers ending in 2 to 4, and one for the rest, with 12
    // to 14 among the rest. So 22 reads like 2, but 12 reads like 5. The $ stays in the result:
    // the lookup picks a form and does not fill in the number.
    EXPECT_EQ(polish.FindPlural(seconds, 1), L"Masz $ sekundę.");
    EXPECT_EQ(polish.FindPlural(seconds, 2), L"Masz $ sekundy.");
    EXPECT_EQ(polish.FindPlural(seconds, 5), L"Masz $ sekund.");
    EXPECT_EQ(polish.FindPlural(seconds, 22), L"Masz $ sekundy.");
    EXPECT_EQ(polish.FindPlural(seconds, 12), L"Masz $ sekund.");
    for (std::uint64_t count : {1, 2, 5}) EXPECT_EQ(japanese.FindPlural(seconds, count), L"あと $ 秒です。");
    // A plural entry is not a plain text, nor a plain text a plural one.
    EXPECT_EQ(polish.Find(seconds), std::nullopt);
    EXPECT_EQ(polish.FindPlural(L"Available drives", 2), std::nullopt);
}

// The forms GNU gettext's own ngettext picks from the same catalogue, compiled by msgfmt.
TEST_F(EmbeddedTranslationTest, APluralRuleCountsAsGettextDoes) {
    // The code qaa lies in the range ISO 639 reserves for private use, so this made-up plural rule
    // cannot be taken for a real language's.
    const EmbeddedTranslation madeUp(CompiledCatalogues().msgids, Language("qaa"));
    const std::wstring_view seconds = L"You have $ seconds to do this.";
    const struct {
        std::uint64_t count;
        std::wstring_view text;
    } cases[] = {
        {4, L"one"},                                 // !(n - 4)
        {10, L"one"},                                // 010 is ten, not eight
        {0, L"two"},  {200, L"two"},                 // n - 3 wraps round below 3
        {2, L"two"},  {3, L"two"},                   // (n == 2) - (n == 3) wraps round for 3
        {18, L"zero"},
        {1, L"zero"}, {8, L"zero"}, {15, L"zero"},  // form 5 of 3: the first
    };
    for (const auto& c : cases) EXPECT_EQ(madeUp.FindPlural(seconds, c.count), c.text) << c.count;
}

TEST_F(EmbeddedTranslationTest, APluralEntryWithAnEmptyFormIsMissingAsAWhole) {
    const EmbeddedTranslation polish(CompiledCatalogues().msgids, Language("pl"));
    // Counts 1 and 5 select different Polish forms, and both come back missing, so one empty form
    // discards the whole entry.
    EXPECT_EQ(polish.FindPlural(L"{count} GB", 1), std::nullopt);
    EXPECT_EQ(polish.FindPlural(L"{count} GB", 5), std::nullopt);
}

TEST_F(EmbeddedTranslationTest, ThroughTheChosenLanguageTextsOutsideTheBasicPlaneArriveWhole) {
    const EmbeddedTranslation japanese(CompiledCatalogues().msgids, Language("ja"));
    UseTranslation(&japanese);
    // The last character is U+20BB7, which takes two code units where wchar_t has 16 bits, as on
    // Windows, and one where it has 32.
    EXPECT_EQ(TextOf(TextId::DriveListTitle), L"使用できるドライブ 𠮷");
    // This text has no Japanese entry among the test catalogues, so the English one is returned.
    EXPECT_EQ(TextOf(TextId::HintRow), L"Please connect your camera to the USB port and turn it on");
    // The translation in use is a local of this test, so it must be withdrawn before it is
    // destroyed. The checks above are EXPECTs, which do not return early, so a failed one still
    // gets here.
    UseTranslation(nullptr);
}

}  // namespace
}  // namespace kelvane
