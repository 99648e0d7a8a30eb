#pragma once

#include <string>

namespace kelvane::gtk {

// A Windows menu entry as a GTK menu item shows it: without its access-key mark ("&About",
// or "(&A)" after the text as Japanese and Chinese write it) and without the dots that promise
// a dialog.
std::wstring MenuItemText(std::wstring entry);

}  // namespace kelvane::gtk
