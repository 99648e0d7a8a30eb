#include <gtest/gtest.h>

#include <string>

#include "core/texts/Catalogue.h"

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

}  // namespace
}  // namespace kelvane
