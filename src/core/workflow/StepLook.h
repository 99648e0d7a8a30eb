#pragma once

#include "core/workflow/WorkflowState.h"

namespace kelvane {

// Where the countdown box stands.
enum class BoxPlace {
    Hidden,
    BesideStep3,
    BesideStep4,
};

// How a state looks: the bold controls, the enabled buttons and the place of the countdown box.
struct StepLook {
    BoxPlace box = BoxPlace::Hidden;
    bool writeEnabled = false;
    bool restartEnabled = false;
    bool listBold = false;
    bool step1Bold = false;
    bool step2Bold = false;
    bool step3Bold = false;
    bool secondsBold = false;
    bool step4Bold = false;

    friend bool operator==(const StepLook&, const StepLook&) = default;
};

StepLook LookOf(WorkflowState state);

}  // namespace kelvane
