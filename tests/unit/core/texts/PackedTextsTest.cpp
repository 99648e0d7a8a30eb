#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/texts/PackedTexts.h"

namespace kelvane {
namespace {

using namespace std::string_view_literals;
using Texts = std::vector<std::string_view>;

// Each text ends with its mark, an empty one too; the forms of a plural text keep their NULs.
TEST(PackedTexts, SplitAtEachEndMarkKeepingEmptyTextsAndPluralForms) {
    EXPECT_EQ(SplitPackedTexts("Beenden\x1e\x1eNoch $ Sekunde.\0Noch $ Sekunden.\x1e"sv),
              (Texts{"Beenden", "", "Noch $ Sekunde.\0Noch $ Sekunden."sv}));
    EXPECT_EQ(SplitPackedTexts("\x1e\x1e"sv), (Texts{"", ""}));
    EXPECT_EQ(SplitPackedTexts(""sv), Texts{});
}

TEST(PackedTexts, ATextWithoutItsEndMarkIsNotOne) {
    EXPECT_EQ(SplitPackedTexts("Exit\x1eResta"sv), Texts{"Exit"});
}

}  // namespace
}  // namespace kelvane
