/*
 * Checks how an instruction line and a second text are joined for speech: one space stands between
 * them when both are filled, and no stray space is left when either is empty.
 */
#include <gtest/gtest.h>

#include "core/presenter/SpokenText.h"

namespace kelvane {
namespace {

TEST(SpokenText, TheLineThenTheTextEachAloneWhenTheOtherIsEmpty) {
    const struct {
        const wchar_t* line;
        const wchar_t* text;
        const wchar_t* spoken;
    } cases[] = {
        {L"3. Press the camera \"Power\" button.", L"You have 25 seconds to do this.",
         L"3. Press the camera \"Power\" button. You have 25 seconds to do this."},
        {L"1. Select the disk drive of your camera in the window above.", L"",
         L"1. Select the disk drive of your camera in the window above."},
        {L"", L"5", L"5"},
        {L"", L"Switch the camera on now.", L"Switch the camera on now."},
        {L"", L"", L""},
    };
    // The loop goes on after a mismatch, so the message prints both inputs.
    for (const auto& c : cases) EXPECT_EQ(SpokenText(c.line, c.text), c.spoken) << c.line << " | " << c.text;
}

}  // namespace
}  // namespace kelvane
