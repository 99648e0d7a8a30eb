#include <gtest/gtest.h>

#include "core/workflow/StepLook.h"

namespace kelvane {
namespace {

struct LookCase {
    WorkflowState state;
    const char* userSees;
    StepLook look;
};

class StepLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(StepLooks, BoldLineButtonsAndBoxOfEachState) { EXPECT_EQ(LookOf(GetParam().state), GetParam().look); }

INSTANTIATE_TEST_SUITE_P(
    EveryState, StepLooks,
    ::testing::Values(
        LookCase{WorkflowState::Reset, "TheListInBold", {.listBold = true}},
        LookCase{WorkflowState::NoCamera, "TheListWithItsHintInBold", {.listBold = true}},
        LookCase{WorkflowState::SelectDrive, "TheListAndStepOneInBold", {.listBold = true, .step1Bold = true}},
        LookCase{WorkflowState::DriveSelected, "StepTwoInBoldAndWriteEnabled",
                 {.writeEnabled = true, .restartEnabled = true, .step2Bold = true}},
        LookCase{WorkflowState::Countdown, "StepThreeAndItsSecondsInBoldWithTheBoxBeside",
                 {.box = BoxPlace::BesideStep3, .restartEnabled = true,
                  .step3Bold = true, .secondsBold = true}},
        LookCase{WorkflowState::Disconnected, "StepFourInBoldWithTheBoxBeside",
                 {.box = BoxPlace::BesideStep4, .restartEnabled = true,
                  .step4Bold = true}}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.userSees); });

}  // namespace
}  // namespace kelvane
