#include <gtest/gtest.h>

#include <optional>
#include <string>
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

// The main dialog's template, in dialog units: the buttons' row, the list, the intro, the steps
// with the seconds line and the countdown box beside them.
const std::vector<Rect> kTemplate = {
    {199, 195, 282, 209}, {301, 195, 351, 209}, {7, 34, 351, 111},  {7, 115, 351, 123},
    {7, 9, 351, 25},      {7, 135, 351, 143},   {15, 145, 266, 153}, {7, 155, 311, 163},
    {315, 153, 351, 174}, {7, 195, 57, 209},    {7, 165, 351, 173},  {7, 125, 351, 133},
};
constexpr Size kTemplateClient{358, 214};
constexpr std::size_t kWrite = 0, kExit = 1, kStep3 = 5, kStep4 = 7, kBox = 8, kRestart = 9;

Rect InPixels(const Rect& units, BaseUnits base) {
    const int left = PixelsAcross(units.left, base);
    const int top = PixelsDown(units.top, base);
    return {left, top, left + PixelsAcross(units.Width(), base), top + PixelsDown(units.Height(), base)};
}

// The pixels between a and b where b lies wholly below or wholly right of a; nothing otherwise.
std::optional<int> Gap(const Rect& a, const Rect& b) {
    if (b.top >= a.bottom) return b.top - a.bottom;
    if (b.left >= a.right && a.top < b.bottom && b.top < a.bottom) return b.left - a.right;
    return std::nullopt;
}

// At the base units of a few fonts and resolutions: every control gets at least the pixels its
// text needs, what moves together stays together, and no gap between controls narrows.
TEST(TextFit, ATemplateFittedInDialogUnitsGivesEachTextItsPixels) {
    struct Case {
        std::string what;
        std::size_t control;
        Size extra;  // pixels needed beyond the template's
    };
    // Every shortfall up to a few lines, so that each rounding of pixels to units is met.
    std::vector<Case> cases = {{"everything fits", kWrite, {0, 0}}};
    for (int extra = 1; extra <= 40; ++extra) {
        cases.push_back({"the Write button too narrow by " + std::to_string(extra), kWrite, {extra, 0}});
        cases.push_back({"step 3 too low by " + std::to_string(extra), kStep3, {0, extra}});
        cases.push_back({"step 4 too narrow and too low by " + std::to_string(extra), kStep4, {extra, extra}});
    }
    for (const BaseUnits base : {BaseUnits{6, 13}, BaseUnits{7, 14}, BaseUnits{9, 20}, BaseUnits{11, 24}}) {
        for (const Case& c : cases) {
            std::vector<TemplateRoom> rooms;
            for (const Rect& units : kTemplate) rooms.push_back({units, {}});
            const Rect grown = InPixels(kTemplate[c.control], base);
            rooms[c.control].needed = {grown.Width() + c.extra.width, grown.Height() + c.extra.height};
            const FittedDialog fitted = FitTemplateTexts(rooms, kTemplateClient, base);
            const std::string what = c.what + " at " + std::to_string(base.x) + "x" + std::to_string(base.y);

            ASSERT_EQ(fitted.rects.size(), kTemplate.size()) << what;
            const Rect now = InPixels(fitted.rects[c.control], base);
            EXPECT_GE(now.Width(), rooms[c.control].needed.width) << what;
            EXPECT_GE(now.Height(), rooms[c.control].needed.height) << what;
            if (c.extra.width == 0 && c.extra.height == 0) {
                EXPECT_EQ(fitted.rects, kTemplate) << what;
                EXPECT_EQ(fitted.client.width, kTemplateClient.width) << what;
                EXPECT_EQ(fitted.client.height, kTemplateClient.height) << what;
            }
            for (std::size_t i = 0; i < kTemplate.size(); ++i) {
                const Rect pixels = InPixels(fitted.rects[i], base);
                EXPECT_LE(pixels.right, PixelsAcross(fitted.client.width, base)) << what << " " << i;
                EXPECT_LE(pixels.bottom, PixelsDown(fitted.client.height, base)) << what << " " << i;
                for (std::size_t j = 0; j < kTemplate.size(); ++j) {
                    const std::optional<int> before = Gap(InPixels(kTemplate[i], base), InPixels(kTemplate[j], base));
                    if (i == j || !before) continue;
                    const std::optional<int> after = Gap(pixels, InPixels(fitted.rects[j], base));
                    ASSERT_TRUE(after) << what << " " << i << " " << j;
                    // The system rounds each size apart from its place: a pixel either way.
                    EXPECT_GE(*after, *before - 1) << what << " " << i << " " << j;
                }
            }
            // The row of buttons moves down as one, and so do the box and the step beside it.
            const int down = fitted.rects[kRestart].top - kTemplate[kRestart].top;
            EXPECT_EQ(fitted.rects[kWrite].top - kTemplate[kWrite].top, down) << what;
            EXPECT_EQ(fitted.rects[kExit].top - kTemplate[kExit].top, down) << what;
            EXPECT_EQ(fitted.rects[kBox].top - kTemplate[kBox].top,
                      fitted.rects[kStep4].top - kTemplate[kStep4].top)
                << what;
        }
    }
}

}  // namespace
}  // namespace kelvane
