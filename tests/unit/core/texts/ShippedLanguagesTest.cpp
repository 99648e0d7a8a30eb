/*
 * Checks the real catalogues the program carries, in their wording as well as their completeness.
 * Tests that format text first call Use, which builds a translation and makes it the one in use,
 * and then call the same formatting functions as the program. The completeness test leaves that
 * shared state alone and asks each language's translation directly for every msgid. The last test
 * joins the catalogues to the choice of language, so that common user tags lead to one of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/drives/ByteSize.h"
#include "core/shared/Utf8.h"
#include "core/texts/Catalogue.h"
#include "core/texts/CompiledCatalogue.h"
#include "core/texts/EmbeddedTranslation.h"
#include "core/texts/LanguageChoice.h"
#include "core/texts/Messages.h"

namespace kelvane {
namespace {

// The languages the program carries, compiled from po/*.po: each writes sizes with its own
// decimal separator and unit, and counts the seconds down in its own plural forms.
class ShippedLanguagesTest : public ::testing::Test {
protected:
    // This runs before the fixture's members are destroyed, so the translation in use never
    // outlives m_translation.
    void TearDown() override { UseTranslation(nullptr); }

    // Makes a language the one in use, in place of the one before, so a test can walk through many
    // languages in a loop. A failed ASSERT returns from this function only; the calling test goes
    // on with the translation it had.
    void Use(std::string_view code) {
        const CompiledLanguage* language = FindCompiledLanguage(CompiledCatalogues(), code);
        ASSERT_NE(language, nullptr) << code;
        m_translation.emplace(CompiledCatalogues().msgids, *language);
        UseTranslation(&*m_translation);
    }

    // Holds the translation that UseTranslation points at, so it must live as long as that is in
    // use. It is optional because a translation can only be built once its language is known.
    std::optional<EmbeddedTranslation> m_translation;
};

TEST_F(ShippedLanguagesTest, ByteSizesUseEachLanguagesDecimalSeparator) {
    struct Case {
        std::string_view code;
        std::wstring_view gigabytes;  // 1.5 GiB
        std::wstring_view kilobytes;  // 1,000 bytes
    };
    // Digits stay Western everywhere, in Arabic, Persian and Hindi too; only the separator, the
    // unit and the space before it vary, and Korean has no space. The second text stays in bytes
    // because 1000 is less than 1 KiB, and it has no thousands separator.
    const Case cases[] = {
        {"de", L"1,50 GB", L"1000 Bytes"},    {"fr", L"1,50 Go", L"1000 octets"},
        {"es", L"1,50 GB", L"1000 bytes"},    {"it", L"1,50 GB", L"1000 byte"},
        {"pt_BR", L"1,50 GB", L"1000 bytes"}, {"nl", L"1,50 GB", L"1000 bytes"},
        {"pl", L"1,50 GB", L"1000 B"},        {"ru", L"1,50 ГБ", L"1000 байт"},
        {"ja", L"1.50 GB", L"1000 バイト"},   {"zh_CN", L"1.50 GB", L"1000 字节"},
        {"ar", L"1.50 غيغابايت", L"1000 بايت"}, {"he", L"1.50 GB", L"1000 בתים"},
        {"fa", L"1.50 گیگابایت", L"1000 بایت"}, {"tr", L"1,50 GB", L"1000 bayt"},
        {"ko", L"1.50GB", L"1000바이트"},     {"vi", L"1,50 GB", L"1000 byte"},
        {"id", L"1,50 GB", L"1000 byte"},     {"th", L"1.50 GB", L"1000 ไบต์"},
        {"hi", L"1.50 GB", L"1000 बाइट"},
        {"uk", L"1,50 ГБ", L"1000 байт"},     {"cs", L"1,50 GB", L"1000 bajtů"},
        {"hu", L"1,50 GB", L"1000 bájt"},     {"el", L"1,50 GB", L"1000 byte"},
        {"ro", L"1,50 GB", L"1000 octeți"},
    };
    for (const Case& c : cases) {
        Use(c.code);
        // 3 << 29 is 1,610,612,736, which is 1.5 times 2^30. It exceeds 32-bit signed range when
        // shifted as an int, hence the ULL.
        EXPECT_EQ(FormatByteSize(3ULL << 29), c.gigabytes) << c.code;
        EXPECT_EQ(FormatByteSize(1000), c.kilobytes) << c.code;
    }
    // With no translation in use the English format applies, even right after a language that
    // writes a comma.
    UseTranslation(nullptr);
    EXPECT_EQ(FormatByteSize(3ULL << 29), L"1.50 GB");
}

// The line as the presenter shows it, from the catalogue's English text: the translators' msgid.
TEST_F(ShippedLanguagesTest, TheSecondsLineFollowsEachLanguagesPluralForms) {
    struct Case {
        std::string_view code;
        std::int32_t seconds;
        std::wstring_view text;
    };
    // The counts sit where the rules part. 22 takes the form of 2 in Polish but that of 5 in
    // Czech, and 21 takes the form of 1 in Russian and Ukrainian while 11 does not. Zero is
    // singular in French and plural in Greek. Romanian adds "de" from 20 on, but 101 goes without
    // it again, like 1 to 19 by its last two digits.
    const Case cases[] = {
        {"pl", 1, L"Masz na to 1 sekundę."},   {"pl", 2, L"Masz na to 2 sekundy."},
        {"pl", 5, L"Masz na to 5 sekund."},    {"pl", 22, L"Masz na to 22 sekundy."},
        {"ru", 1, L"На это у вас 1 секунда."}, {"ru", 2, L"На это у вас 2 секунды."},
        {"ru", 5, L"На это у вас 5 секунд."},  {"ru", 21, L"На это у вас 21 секунда."},
        {"fr", 0, L"Vous avez 0 seconde pour le faire."},
        {"fr", 60, L"Vous avez 60 secondes pour le faire."},
        {"de", 1, L"Dafür haben Sie 1 Sekunde Zeit."},
        {"ja", 60, L"この操作を60秒以内に行ってください。"},
        // Arabic: its own forms for 0, 1 and 2, then 3-10, 11-99 and 100-102 by the last two digits.
        {"ar", 0, L"لم يعد لديك وقت للقيام بذلك (0 ثانية)."},
        {"ar", 1, L"لديك ثانية واحدة (1) للقيام بذلك."},
        {"ar", 2, L"لديك ثانيتان (2) للقيام بذلك."},
        {"ar", 10, L"لديك 10 ثوانٍ للقيام بذلك."},
        {"ar", 11, L"لديك 11 ثانيةً للقيام بذلك."},
        {"ar", 102, L"لديك 102 ثانية للقيام بذلك."},
        {"he", 1, L"נותרה 1 שנייה לביצוע פעולה זו."}, {"he", 2, L"נותרו 2 שניות לביצוע פעולה זו."},
        // Persian counts 0 as 1; Turkish does not.
        {"fa", 0, L"تنها 0 ثانیه برای این کار فرصت دارید."},
        {"fa", 2, L"برای این کار 2 ثانیه فرصت دارید."},
        {"tr", 0, L"Bunu yapmak için 0 saniyeniz kaldı."},
        {"tr", 1, L"Bunu yapmak için yalnızca 1 saniyeniz kaldı."},
        {"ko", 60, L"60초 안에 이 작업을 완료하십시오."},
        {"hi", 0, L"यह करने के लिए आपके पास 0 सेकंड है।"},
        {"hi", 1, L"यह करने के लिए आपके पास 1 सेकंड है।"},
        {"hi", 2, L"यह करने के लिए आपके पास 2 सेकंड हैं।"},
        {"uk", 1, L"На це у вас 1 секунда."},  {"uk", 3, L"На це у вас 3 секунди."},
        {"uk", 11, L"На це у вас 11 секунд."}, {"uk", 21, L"На це у вас 21 секунда."},
        {"cs", 1, L"Na to vám zbývá 1 sekunda."}, {"cs", 4, L"Na to vám zbývají 4 sekundy."},
        {"cs", 5, L"Na to vám zbývá 5 sekund."},  {"cs", 22, L"Na to vám zbývá 22 sekund."},
        {"hu", 1, L"Erre már csak 1 másodperce van."}, {"hu", 2, L"Erre 2 másodperce van."},
        {"el", 1, L"Έχετε 1 δευτερόλεπτο για να το κάνετε."},
        {"el", 0, L"Έχετε 0 δευτερόλεπτα για να το κάνετε."},
        {"ro", 1, L"Aveți la dispoziție 1 secundă."},  {"ro", 19, L"Aveți la dispoziție 19 secunde."},
        {"ro", 20, L"Aveți la dispoziție 20 de secunde."}, {"ro", 101, L"Aveți la dispoziție 101 secunde."},
    };
    for (const Case& c : cases) {
        Use(c.code);
        EXPECT_EQ(SecondsLine(c.seconds), c.text) << c.code << " " << c.seconds;
    }
}

// Every text of the catalogue, and the seconds line in each form, in every language: none
// falls back to English (the program's name and a few unit symbols read the same in some).
TEST_F(ShippedLanguagesTest, EveryLanguageHasEveryTextOfTheProgram) {
    for (const CompiledLanguage& language : CompiledCatalogues().languages) {
        const EmbeddedTranslation translation(CompiledCatalogues().msgids, language);
        for (std::size_t i = 0; i < CompiledCatalogues().msgids.size(); ++i) {
            const CompiledMsgid& msgid = CompiledCatalogues().msgids[i];
            // The msgids are kept in UTF-8, while the lookups take wide text.
            const std::wstring english = FromUtf8(msgid.english);
            if (msgid.plural) {
                // These counts miss some forms, such as the Arabic one for 100 to 102. That form
                // is still covered, because an entry with any empty form is missing as a whole and
                // then fails at every count.
                for (std::uint64_t count : {0, 1, 2, 5, 11, 22}) {
                    EXPECT_TRUE(translation.FindPlural(english, count)) << language.code << ": " << msgid.english;
                }
            } else {
                EXPECT_TRUE(translation.Find(english)) << language.code << ": " << msgid.english;
            }
        }
    }
    // With no languages compiled in, the loops above would check nothing and pass; this makes that
    // a failure.
    EXPECT_GE(CompiledCatalogues().languages.size(), 10U);
}

TEST_F(ShippedLanguagesTest, TheUsersLanguageIsOneTheProgramCarries) {
    std::vector<std::string_view> codes;
    // The codes come from the catalogues themselves and not from a fixed list, so dropping a
    // language from the build makes its tag below fail.
    for (const CompiledLanguage& language : CompiledCatalogues().languages) codes.push_back(language.code);
    for (std::string_view tag : {"de-CH", "fr-CA", "es-MX", "it-IT", "pt-BR", "nl-BE", "pl-PL", "ru-RU", "ja-JP", "zh-Hans-CN",
                                 "ar-EG", "he-IL", "fa-IR", "tr-TR",
                                 "ko-KR", "vi-VN", "id-ID", "th-TH", "hi-IN",
                                 "uk-UA", "cs-CZ", "hu-HU", "el-GR", "ro-RO"}) {
        // This asks only that some catalogue was chosen and not English; which one is left to the
        // tests of LanguageChoice.
        EXPECT_TRUE(ChooseLanguage(std::vector<std::string>{std::string(tag)}, codes)) << tag;
    }
}

}  // namespace
}  // namespace kelvane
