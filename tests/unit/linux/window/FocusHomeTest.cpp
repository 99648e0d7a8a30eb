#include <gtest/gtest.h>

#include "core/workflow/StepLook.h"
#include "linux/window/FocusHome.h"

namespace kelvane::gtk {
namespace {

// Each state's look as the window shows it: the focus goes to a button that can be pressed there,
// else to the list.
TEST(FocusHome, AButtonThatCanBePressedElseTheList) {
    const struct {
        WorkflowState state;
        FocusHome home;
    } cases[] = {
        {WorkflowState::Reset, FocusHome::List},
        {WorkflowState::NoCamera, FocusHome::List},
        {WorkflowState::SelectDrive, FocusHome::List},
        {WorkflowState::DriveSelected, FocusHome::Write},
        {WorkflowState::Countdown, FocusHome::Restart},
        {WorkflowState::Disconnected, FocusHome::Restart},
    };
    for (const auto& c : cases) {
        const StepLook look = LookOf(c.state);
        const FocusHome home = FocusHomeOf(look);
        EXPECT_EQ(home, c.home) << static_cast<int>(c.state);
        if (home == FocusHome::Write) EXPECT_TRUE(look.writeEnabled);
        if (home == FocusHome::Restart) EXPECT_TRUE(look.restartEnabled);
    }
}

}  // namespace
}  // namespace kelvane::gtk
