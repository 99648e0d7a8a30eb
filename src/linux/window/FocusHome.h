#pragma once

#include "core/workflow/StepLook.h"

namespace kelvane::gtk {

// Where the keyboard focus goes when the widget that had it can no longer hold it (it was
// disabled, hidden or removed, or a message took it): the button that leads on, else Restart
// during a countdown, else Exit, which can always be pressed. Never a list row: a row taking the
// focus selects its drive, which the user never chose.
enum class FocusHome {
    Write,
    Restart,
    Exit,
};

FocusHome FocusHomeOf(const StepLook& look);

}  // namespace kelvane::gtk
