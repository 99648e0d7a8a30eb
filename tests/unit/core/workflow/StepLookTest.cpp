#include <gtest/gtest.h>

#include <utility>

#include "core/workflow/StepLook.h"

namespace kelvane {
namespace {

constexpr WorkflowState kStates[] = {WorkflowState::Reset,        WorkflowState::NoCamera,
                                     WorkflowState::SelectDrive,  WorkflowState::DriveSelected,
                                     WorkflowState::Countdown,    WorkflowState::Disconnected};

// The numbered step in bold, 0 for none.
int BoldStep(const StepLook& look) {
    int step = 0;
    int count = 0;
    for (const auto& [bold, number] : {std::pair{look.step1Bold, 1}, std::pair{look.step2Bold, 2},
                                       std::pair{look.step3Bold, 3}, std::pair{look.step4Bold, 4}}) {
        if (bold) {
            step = number;
            ++count;
        }
    }
    return count <= 1 ? step : -1;
}

// The user is led through the steps in order: at most one numbered step is bold, the steps
// follow the states, and the list is bold until a drive is chosen.
TEST(StepLook, OneStepAtATimeInTheOrderOfTheStates) {
    int lastStep = 0;
    for (const WorkflowState state : kStates) {
        const StepLook look = LookOf(state);
        const int step = BoldStep(look);
        ASSERT_GE(step, 0) << "more than one bold step in state " << static_cast<int>(state);
        EXPECT_GE(step, lastStep) << static_cast<int>(state);
        lastStep = step;
        EXPECT_EQ(look.listBold, state < WorkflowState::DriveSelected) << static_cast<int>(state);
        EXPECT_EQ(look.secondsBold, look.step3Bold) << static_cast<int>(state);
    }
    EXPECT_EQ(BoldStep(LookOf(WorkflowState::NoCamera)), 0);
    EXPECT_EQ(BoldStep(LookOf(WorkflowState::SelectDrive)), 1);
    EXPECT_EQ(BoldStep(LookOf(WorkflowState::DriveSelected)), 2);
    EXPECT_EQ(BoldStep(LookOf(WorkflowState::Countdown)), 3);
    EXPECT_EQ(BoldStep(LookOf(WorkflowState::Disconnected)), 4);
}

// Write only with a drive chosen and no countdown yet; Restart once there is something to undo.
TEST(StepLook, ButtonsFollowWhatTheUserHasDone) {
    for (const WorkflowState state : kStates) {
        const StepLook look = LookOf(state);
        EXPECT_EQ(look.writeEnabled, state == WorkflowState::DriveSelected) << static_cast<int>(state);
        EXPECT_EQ(look.restartEnabled, state >= WorkflowState::DriveSelected) << static_cast<int>(state);
    }
}

// The countdown box shows while a countdown runs, beside the step the user is at.
TEST(StepLook, TheBoxStandsBesideTheBoldStepWhileCounting) {
    for (const WorkflowState state : kStates) {
        const StepLook look = LookOf(state);
        const bool counting = state == WorkflowState::Countdown || state == WorkflowState::Disconnected;
        EXPECT_EQ(look.box != BoxPlace::Hidden, counting) << static_cast<int>(state);
        if (look.box == BoxPlace::BesideStep3) EXPECT_TRUE(look.step3Bold);
        if (look.box == BoxPlace::BesideStep4) EXPECT_TRUE(look.step4Bold);
    }
}

}  // namespace
}  // namespace kelvane
