// The reference for the Linux program's start-up: an empty gtkmm window of a given size, with
// nothing in it and nothing read from the system, styled as the program is, by libadwaita
// (its style sheets cost a libadwaita window about 20 ms more than GTK's own theme).
// Usage: bare_gtk_window WIDTH HEIGHT [--gtk-theme]   (--gtk-theme: GTK's own theme instead)

#include <adwaita.h>

#include <cstdlib>
#include <cstring>

#include <gtkmm/application.h>
#include <gtkmm/window.h>

namespace {

class BareWindow : public Gtk::Window {
public:
    BareWindow(int width, int height) {
        set_title("Bare");
        set_default_size(width, height);
        set_resizable(false);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 800;
    const int height = argc > 2 ? std::atoi(argv[2]) : 450;
    auto application = Gtk::Application::create("org.kelvane.BareWindow", Gio::Application::Flags::NON_UNIQUE);
    if (!(argc > 3 && std::strcmp(argv[3], "--gtk-theme") == 0)) application->signal_startup().connect([] { adw_init(); });
    // GTK must not read the size as its own command-line arguments.
    int gtkArgc = 1;
    return application->make_window_and_run<BareWindow>(gtkArgc, argv, width, height);
}
