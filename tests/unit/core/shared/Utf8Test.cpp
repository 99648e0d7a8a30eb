#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/shared/Utf8.h"

namespace kelvane {
namespace {

TEST(Utf8, CharactersBecomeTheirBytesAndBack) {
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"", ""},
        {L"/media/anna/CARD/TIMESET.TXT", "/media/anna/CARD/TIMESET.TXT"},
        {L"Gr\u00f6\u00dfe \u00bd", "Gr\xc3\xb6\xc3\x9f" "e \xc2\xbd"},           // two bytes
        {L"/media/\u5c0f\u6797/SD", "/media/\xe5\xb0\x8f\xe6\x9e\x97/SD"},         // three bytes
        {L"\U00020BB7 \U0001F4F7", "\xf0\xa0\xae\xb7 \xf0\x9f\x93\xb7"},           // four bytes
        {std::wstring(L"/media/a\0b", 10), std::string("/media/a\0b", 10)},        // kept whole
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.bytes;
        EXPECT_EQ(ExactUtf8(c.text), c.bytes) << c.bytes;
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
    }
}

// Half a surrogate pair, and on systems whose wide characters are code points, a number past
// Unicode: replaced in a text to show, refused in a file name.
TEST(Utf8, WhatIsNoCharacterIsReplacedOrRefused) {
    std::vector<std::wstring> broken = {
        std::wstring(1, static_cast<wchar_t>(0xD800)) + L"a",
        L"a" + std::wstring(1, static_cast<wchar_t>(0xDC00)),
    };
    if constexpr (sizeof(wchar_t) == 4) broken.push_back(L"a" + std::wstring(1, static_cast<wchar_t>(0x110000)));
    for (const std::wstring& text : broken) {
        EXPECT_EQ(ExactUtf8(text), std::nullopt);
        const std::string shown = ToUtf8(text);
        EXPECT_EQ(shown.size(), 4u);
        EXPECT_NE(shown.find("\xef\xbf\xbd"), std::string::npos) << shown;
    }
}

TEST(Utf8, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    EXPECT_EQ(FromUtf8("a\xC3"), L"a\uFFFD");          // cut short
    EXPECT_EQ(FromUtf8("\xFF" "b"), L"\uFFFD" L"b");     // no such lead byte
    EXPECT_EQ(FromUtf8("\xE6\x97z"), L"\uFFFD\uFFFDz");  // a follower missing
    EXPECT_EQ(FromUtf8("a\xED\xA0\x80"), L"a\uFFFD");     // an encoded surrogate
    EXPECT_EQ(FromUtf8("\xF4\x90\x80\x80" "b"), L"\uFFFD" L"b");  // past Unicode
}

}  // namespace
}  // namespace kelvane
