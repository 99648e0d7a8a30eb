/*
 * Picks the focus target from the buttons' enabled flags; Write wins over Restart.
 */
#include "linux/window/FocusHome.h"

namespace kelvane::gtk {

FocusHome FocusHomeOf(const StepLook& look) {
    if (look.writeEnabled) return FocusHome::Write;
    if (look.restartEnabled) return FocusHome::Restart;
    return FocusHome::List;
}

}  // namespace kelvane::gtk
