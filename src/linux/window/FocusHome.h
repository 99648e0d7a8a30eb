#pragma once

#include "core/workflow/StepLook.h"

namespace kelvane::gtk {

// Where the keyboard focus goes when the widget that had it can no longer hold it (it was
// disabled, hidden or removed, or a message took it): the button that leads on, else Restart
// during a countdown, else the list's first row, where the user chooses next (given the focus
// without being selected). Not Exit: Enter there would end the program.
enum class FocusHome {
    Write,
    Restart,
    List,
};

FocusHome FocusHomeOf(const StepLook& look);

}  // namespace kelvane::gtk
