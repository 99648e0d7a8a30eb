#include <gtest/gtest.h>

#include <vector>

#include "windows/framework/TextFit.h"

namespace kelvane {
namespace {

// A dialog like the main one, in pixels: an intro, two steps, a step with the countdown box
// beside it, and a row of two buttons at the bottom right.
const std::vector<TextRoom> kDialog = {
    {{10, 10, 500, 40}, {480, 30}},     // 0 intro: fits
    {{10, 50, 500, 62}, {300, 12}},     // 1 step
    {{10, 64, 500, 76}, {300, 12}},     // 2 step
    {{10, 80, 440, 92}, {300, 12}},     // 3 step beside the box
    {{450, 78, 500, 108}, {0, 0}},      // 4 countdown box: no text to fit
    {{300, 120, 400, 140}, {80, 0}},    // 5 button
    {{420, 120, 500, 140}, {60, 0}},    // 6 button
};
constexpr Size kClient{510, 150};

struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, Size>> needs;  // changed needs
    std::vector<Rect> rects;
    Size client;
};

TEST(TextFit, GrowsWhatLacksRoomAndMovesWhatLiesBelowOrBeside) {
    const Case cases[] = {
        {"everything fits: nothing changes", {}, {}, kClient},
        {"a step wraps into a second line: what lies below moves down, the dialog grows",
         {{1, {480, 24}}},
         {{10, 10, 500, 40}, {10, 50, 500, 74}, {10, 76, 500, 88}, {10, 92, 440, 104}, {450, 90, 500, 120},
          {300, 132, 400, 152}, {420, 132, 500, 152}},
         {510, 162}},
        {"the step beside the box grows: the box stays, the buttons move",
         {{3, {400, 36}}},
         {{10, 10, 500, 40}, {10, 50, 500, 62}, {10, 64, 500, 76}, {10, 80, 440, 116}, {450, 78, 500, 108},
          {300, 144, 400, 164}, {420, 144, 500, 164}},
         {510, 174}},
        {"two steps grow: their growth adds up",
         {{1, {480, 20}}, {2, {480, 20}}},
         {{10, 10, 500, 40}, {10, 50, 500, 70}, {10, 72, 500, 92}, {10, 96, 440, 108}, {450, 94, 500, 124},
          {300, 136, 400, 156}, {420, 136, 500, 156}},
         {510, 166}},
        {"a button too narrow widens, the button beside it moves right, the dialog widens",
         {{5, {130, 0}}},
         {{10, 10, 500, 40}, {10, 50, 500, 62}, {10, 64, 500, 76}, {10, 80, 440, 92}, {450, 78, 500, 108},
          {300, 120, 430, 140}, {450, 120, 530, 140}},
         {540, 150}},
        {"needing less never shrinks", {{0, {100, 10}}, {6, {10, 0}}}, {}, kClient},
    };
    for (const Case& c : cases) {
        std::vector<TextRoom> controls = kDialog;
        for (const auto& [index, needed] : c.needs) controls[index].needed = needed;
        const FittedDialog fitted = FitTexts(controls, kClient);
        std::vector<Rect> expected = c.rects;
        if (expected.empty()) {
            for (const TextRoom& control : kDialog) expected.push_back(control.rect);
        }
        EXPECT_EQ(fitted.rects, expected) << c.what;
        EXPECT_EQ(fitted.client.width, c.client.width) << c.what;
        EXPECT_EQ(fitted.client.height, c.client.height) << c.what;
    }
}

}  // namespace
}  // namespace kelvane
