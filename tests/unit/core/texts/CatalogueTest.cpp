#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/texts/Catalogue.h"
#include "core/texts/Messages.h"
#include "core/texts/Translation.h"

namespace kelvane {
namespace {

TEST(Catalogue, FillsEveryNamedPlaceWithItsValue) {
    EXPECT_EQ(TextOf(TextId::DriveSpace, {{L"free", L"1.00 KB"}, {L"size", L"3.74 GB"}}),
              L"Size of disk = 3.74 GB, Free space available = 1.00 KB");
    EXPECT_EQ(TextOf(TextId::WindowNotOpened, {{L"error", L"1400"}}), L"The window could not be opened (error 1400).");
}

// A label that holds braces, or names another place, is the user's text and stays as it is.
TEST(Catalogue, ValuesAreNotFilledAgain) {
    EXPECT_EQ(TextOf(TextId::DriveLabel, {{L"label", L"{label}"}}), L"({label})");
    EXPECT_EQ(TextOf(TextId::DriveSpace, {{L"size", L"{free}"}, {L"free", L"x"}}),
              L"Size of disk = {free}, Free space available = x");
}

TEST(Catalogue, APlaceWithoutAValueStaysAsWritten) {
    EXPECT_EQ(TextOf(TextId::DriveSpace, {{L"size", L"1 Bytes"}}),
              L"Size of disk = 1 Bytes, Free space available = {free}");
    EXPECT_EQ(TextOf(TextId::HintRow, {{L"label", L"x"}}), L"Please connect your camera to the USB port and turn it on");
}

// A language with a form for one and another for every other number.
class TwoForms : public Translation {
public:
    std::optional<std::wstring> Find(std::wstring_view) const override { return L"not counted"; }
    std::optional<std::wstring> FindPlural(std::wstring_view english, std::uint64_t count) const override {
        if (english != L"You have $ seconds to do this.") return std::nullopt;
        return count == 1 ? L"one: $" : L"other: $";
    }
};

// The seconds line is found by the English text the translators know, as a counted text.
TEST(Catalogue, ACountedTextTakesTheFormOfItsNumber) {
    EXPECT_EQ(CountedTextOf(TextId::SecondsLeft, 1), L"You have $ seconds to do this.");
    EXPECT_EQ(SecondsLine(60), L"You have 60 seconds to do this.");
    TwoForms language;
    UseTranslation(&language);
    EXPECT_EQ(CountedTextOf(TextId::SecondsLeft, 1), L"one: $");
    EXPECT_EQ(CountedTextOf(TextId::SecondsLeft, 7), L"other: $");
    EXPECT_EQ(SecondsLine(1), L"one: 1");
    EXPECT_EQ(SecondsLine(0), L"other: 0");
    UseTranslation(nullptr);
}

}  // namespace
}  // namespace kelvane
