#pragma once

#include <memory>

#include <glibmm/main.h>

namespace kelvane::gtk {

// A window closed for good leaves GTK's list of windows at once. GTK 4.8 answers a screen
// reader that asks for the window past the last one shown with that of a closed window still
// listed, whose accessible path is gone, and crashes; a reader asks just that when a window
// closes between its count and its question. The C++ side goes once the main loop is idle,
// since this may run inside the window's own handler.
template <class Window>
void LetGo(std::unique_ptr<Window>& window) {
    if (!window) return;
    window->destroy();
    Glib::signal_idle().connect_once([old = std::shared_ptr<Window>(std::move(window))] {});
}

}  // namespace kelvane::gtk
