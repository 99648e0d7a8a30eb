#pragma once

namespace kelvane::gtk {

// The windows follow the desktop's light or dark style and its high-contrast setting, as
// libadwaita's style manager reads them (the settings portal, else GSettings) and tells of
// their changes while the program runs. Call once GTK has been set up.
void FollowDesktopStyle();

}  // namespace kelvane::gtk
