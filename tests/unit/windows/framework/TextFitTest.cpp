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
        {"a button too narrow widens, the button beside it moves right, the dialog widens; the texts "
         "across it stretch to its right margin, the box moves there and the step beside it follows",
         {{5, {130, 0}}},
         {{10, 10, 530, 40}, {10, 50, 530, 62}, {10, 64, 530, 76}, {10, 80, 470, 92}, {480, 78, 530, 108},
          {300, 120, 430, 140}, {450, 120, 530, 140}},
         {540, 150}},
        {"a word too long for the intro widens the dialog: the buttons at the right move together",
         {{0, {540, 30}}},
         {{10, 10, 550, 40}, {10, 50, 550, 62}, {10, 64, 550, 76}, {10, 80, 490, 92}, {500, 78, 550, 108},
          {350, 120, 450, 140}, {470, 120, 550, 140}},
         {560, 150}},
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

// The About box's shape: a centred text across it with a word too long for it, a line that ends
// short of the margin, a button at the left margin and one at the right.
TEST(TextFit, AButtonAtTheLeftMarginStaysWhenTheDialogWidens) {
    const std::vector<TextRoom> about = {
        {{60, 10, 500, 40}, {460, 30}},   // centred text, 20 too narrow
        {{60, 50, 300, 62}, {200, 12}},   // a line that ends short of the margin
        {{10, 120, 80, 140}, {60, 0}},    // button at the left margin
        {{430, 120, 500, 140}, {60, 0}},  // button at the right margin
    };
    const FittedDialog fitted = FitTexts(about, {510, 150});
    const std::vector<Rect> expected = {
        {60, 10, 520, 40}, {60, 50, 300, 62}, {10, 120, 80, 140}, {450, 120, 520, 140}};
    EXPECT_EQ(fitted.rects, expected);
    EXPECT_EQ(fitted.client.width, 530);
}

}  // namespace
}  // namespace kelvane
