// The reference for the Linux program's start-up: an empty gtkmm window of a given size, with
// nothing in it and nothing read from the system, styled as the program is, by libadwaita
// (its style sheets cost a libadwaita window about 20 ms more than GTK's own theme), and with
// the title bar that GTK draws on every window of a GNOME desktop: its title, its buttons and
// so the icon theme. Under a display with no window manager GTK draws none unless asked to.
// Usage: bare_gtk_window WIDTH HEIGHT [--gtk-theme] [--no-title-bar]
//   --gtk-theme: GTK's own theme instead; --no-title-bar: the bare window without one

#include <adwaita.h>

#include <cstdlib>
#include <cstring>

#include <gtkmm/application.h>
#include <gtkmm/headerbar.h>
#include <gtkmm/window.h>

namespace {

class BareWindow : public Gtk::Window {
public:
    BareWindow(int width, int height, bool titleBar) {
        set_title("Bare");
        set_default_size(width, height);
        set_resizable(false);
        // What GTK makes for a window whose title bar it draws itself.
        if (titleBar) set_titlebar(*Gtk::make_managed<Gtk::HeaderBar>());
    }
};

bool HasOption(int argc, char* argv[], const char* option) {
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 800;
    const int height = argc > 2 ? std::atoi(argv[2]) : 450;
    const bool titleBar = !HasOption(argc, argv, "--no-title-bar");
    auto application = Gtk::Application::create("org.kelvane.BareWindow", Gio::Application::Flags::NON_UNIQUE);
    if (!HasOption(argc, argv, "--gtk-theme")) application->signal_startup().connect([] { adw_init(); });
    // GTK must not read the size as its own command-line arguments.
    int gtkArgc = 1;
    return application->make_window_and_run<BareWindow>(gtkArgc, argv, width, height, titleBar);
}
