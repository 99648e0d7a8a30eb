/*
 * Feeds hand-built bytes to ParseDialogInitData and markup strings to ParseLinkProperties, then
 * checks what each returns. Record writes one entry and operator+ joins entries, so a test can
 * place an end marker, a cut or a false length at an exact byte. The parameterised cases check how
 * many records survive damaged data; the other tests check the content.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/win32/DialogInitData.h"
#include "windows/win32/LinkProperties.h"

namespace kelvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One record as the resource compiler lays it out: id, message, length, then the data.
Bytes Record(std::uint16_t control, std::uint16_t message, const std::string& data) {
    // The length field is four bytes wide. With the two 16-bit fields before it, the header takes
    // 8 bytes.
    const auto length = static_cast<std::uint32_t>(data.size());
    // Low byte first: message 0x037C is stored as 7C 03. The casts keep the low eight bits of each
    // shifted value.
    Bytes bytes{static_cast<std::uint8_t>(control), static_cast<std::uint8_t>(control >> 8),
                static_cast<std::uint8_t>(message), static_cast<std::uint8_t>(message >> 8),
                static_cast<std::uint8_t>(length),  static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    // No terminator is added, so an empty string leaves just the 8-byte header.
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Text(const DialogInitRecord& record) { return {record.data.begin(), record.data.end()}; }

TEST(DialogInitData, ReadsEachRecordUpToTheZeroId) {
    // The entry behind the zero id is complete in itself, so a parser that ran on would return
    // three records. Ids such as 0x1234 have two different bytes and would show a swapped byte
    // order.
    const Bytes data = Record(1012, 0x037C, "<MFCLink_Url></MFCLink_Url>") + Record(0x1234, 0x0401, "") +
                       Bytes{0, 0} + Record(7, 7, "after the end");
    const auto records = ParseDialogInitData(data);
    // Must stop the test on failure, as the lines below index both records.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].control, 1012);
    EXPECT_EQ(records[0].message, 0x037C);
    EXPECT_EQ(Text(records[0]), "<MFCLink_Url></MFCLink_Url>");
    EXPECT_EQ(records[1].control, 0x1234);
    EXPECT_EQ(records[1].message, 0x0401);
    EXPECT_TRUE(records[1].data.empty());
}

struct CutCase {
    const char* name;
    Bytes bytes;
    std::size_t records;
};

class DialogInitDataCut : public ::testing::TestWithParam<CutCase> {};

// Data cut short or lying about its length keeps what came before and reads nothing past the end.
TEST_P(DialogInitDataCut, StopsAtTheFirstRecordThatDoesNotFit) {
    EXPECT_EQ(ParseDialogInitData(GetParam().bytes).size(), GetParam().records);
}

// The false lengths differ in kind: one claims 4 bytes where 1 is left, the other claims
// 0xFFFFFFFF, which added to the 8-byte header in 32 bits would wrap round to 7 and seem to fit.
// Without an end marker, a record that finishes exactly at the last byte still counts.
INSTANTIATE_TEST_SUITE_P(
    Data, DialogInitDataCut,
    ::testing::Values(CutCase{"Empty", {}, 0}, CutCase{"OneByte", {5}, 0},
                      CutCase{"NoEndMarker", Record(5, 1, "abc"), 1},
                      CutCase{"HeaderCutShort", Record(5, 1, "abc") + Bytes{6, 0, 1, 0}, 1},
                      CutCase{"LengthPastTheEnd", Record(5, 1, "abc") + Bytes{6, 0, 1, 0, 4, 0, 0, 0, 'x'}, 1},
                      CutCase{"HugeLength", Bytes{6, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, 0}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(LinkProperties, ReadsTheAboutBoxDataAndOpensNothingWithoutAddress) {
    const LinkProperties empty = ParseLinkProperties(
        "<MFCLink_Url></MFCLink_Url><MFCLink_UrlPrefix></MFCLink_UrlPrefix><MFCLink_Tooltip></MFCLink_Tooltip>"
        "<MFCLink_FullTextTooltip>FALSE</MFCLink_FullTextTooltip>");
    // Elements that are present but empty give an empty target, the same as absent ones.
    EXPECT_EQ(empty.Target(), L"");
    EXPECT_FALSE(empty.fullTextTooltip);

    const LinkProperties full = ParseLinkProperties(
        "<MFCLink_Url>example.org/help</MFCLink_Url><MFCLink_UrlPrefix>https://</MFCLink_UrlPrefix>"
        "<MFCLink_Tooltip>Help</MFCLink_Tooltip><MFCLink_FullTextTooltip>TRUE</MFCLink_FullTextTooltip>");
    // The prefix goes in front of the address with nothing added between them.
    EXPECT_EQ(full.Target(), L"https://example.org/help");
    EXPECT_EQ(full.tooltip, L"Help");
    EXPECT_TRUE(full.fullTextTooltip);

    // A prefix alone names no address; broken or missing elements keep the defaults.
    EXPECT_EQ(ParseLinkProperties("<MFCLink_UrlPrefix>https://</MFCLink_UrlPrefix>").Target(), L"");
    EXPECT_EQ(ParseLinkProperties("<MFCLink_Url>unterminated").Target(), L"");
    EXPECT_EQ(ParseLinkProperties("").Target(), L"");
}

}  // namespace
}  // namespace kelvane
