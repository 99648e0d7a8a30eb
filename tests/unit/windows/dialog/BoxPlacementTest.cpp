/*
 * Checks that BoxBesideLabel moves a box only vertically, until its middle meets the label's. The
 * rows vary the label's height to pin down the rounding.
 */
#include <gtest/gtest.h>

#include "windows/dialog/BoxPlacement.h"

namespace kelvane {
namespace {

struct PlacementCase {
    Rect label;
    Rect box;
    int top;
};

class BoxPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BoxPlacement, LinesUpTheMiddlesKeepingSizeAndColumn) {
    const PlacementCase& c = GetParam();
    const Rect placed = BoxBesideLabel(c.label, c.box);
    EXPECT_EQ(placed, (Rect{c.box.left, c.top, c.box.right, c.top + c.box.Height()}));
}

// For an odd label height the expected middle is the truncated half less one: 300 + 13 / 2 - 1 =
// 305, and a box 34 high then starts at 305 - 17 = 288. An even height takes the plain half: 300 +
// 6 - 17 = 289.
INSTANTIATE_TEST_SUITE_P(
    Labels, BoxPlacement,
    ::testing::Values(PlacementCase{{0, 300, 10, 313}, {572, 330, 626, 364}, 288},  // 13 high: middle 305
                      PlacementCase{{0, 300, 10, 314}, {572, 330, 626, 364}, 290},  // 14 high: middle 307
                      PlacementCase{{0, 300, 10, 312}, {572, 330, 626, 364}, 289},  // 12 high: middle 306
                      PlacementCase{{0, 300, 10, 301}, {0, 0, 5, 35}, 282},         // 1 high; a box of 35
                      PlacementCase{{0, 334, 10, 348}, {572, 288, 626, 322}, 324}));  // step 4 of the template

}  // namespace
}  // namespace kelvane
