/*
 * Maps each workflow state to the look of the dialog's controls; fields a case does not name keep
 * StepLook's defaults, so the box is hidden and buttons are disabled unless stated.
 */
#include "core/workflow/StepLook.h"

namespace kelvane {

StepLook LookOf(WorkflowState state) {
    switch (state) {
        case WorkflowState::Reset:
        case WorkflowState::NoCamera:
            return {.listBold = true};
        case WorkflowState::SelectDrive:
            return {.listBold = true, .step1Bold = true};
        case WorkflowState::DriveSelected:
            return {.writeEnabled = true, .restartEnabled = true, .step2Bold = true};
        case WorkflowState::Countdown:
            return {.box = BoxPlace::BesideStep3, .restartEnabled = true,
                    .step3Bold = true, .secondsBold = true};
        case WorkflowState::Disconnected:
            break;
    }
    // Reached for Disconnected, and for a value outside the enumerators.
    return {.box = BoxPlace::BesideStep4, .restartEnabled = true, .step4Bold = true};
}

}  // namespace kelvane
