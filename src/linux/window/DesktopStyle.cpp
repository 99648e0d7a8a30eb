#include "linux/window/DesktopStyle.h"

#include <adwaita.h>

namespace kelvane::gtk {

void FollowDesktopStyle() {
    adw_init();
    // "Default" is the desktop's choice, light where it states none.
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(), ADW_COLOR_SCHEME_DEFAULT);
}

}  // namespace kelvane::gtk
