/*
 * Feeds a table of wide strings to ToUtf8 and compares the results with exact bytes, including
 * input that has no UTF-8 form and must give an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "linux/system/PosixUtf8.h"

namespace kelvane::posix {
namespace {

TEST(PosixUtf8, CodePointsBecomeTheirUtf8Bytes) {
    // The length 10 in the row with the zero counts eight characters, the zero and the b; without
    // it both constructors would stop at the zero.
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"/media/anna/CARD/TIMESET.TXT", "/media/anna/CARD/TIMESET.TXT"},
        {L"", ""},
        {L"/media/j\u00fcrgen/Karte", "/media/j\xc3\xbcrgen/Karte"},               // two bytes
        {L"/media/\u5c0f\u6797/SD", "/media/\xe5\xb0\x8f\xe6\x9e\x97/SD"},         // three bytes
        {L"/media/anna/\U0001F4F7", "/media/anna/\xf0\x9f\x93\xb7"},               // four bytes
        {std::wstring(L"/media/a\0b", 10), std::string("/media/a\0b", 10)},        // kept whole
        {std::wstring(1, static_cast<wchar_t>(0xD800)), ""},                       // a lone surrogate
        {std::wstring(1, static_cast<wchar_t>(0x110000)), ""},                     // past Unicode
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.bytes;
}

}  // namespace
}  // namespace kelvane::posix
