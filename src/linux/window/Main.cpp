#include <clocale>

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include "KelvaneAppId.h"
#include "core/clockfile/CivilCalendar.h"
#include "core/drives/MountDrives.h"
#include "linux/window/KelvaneWindow.h"
#include "linux/system/GettextTranslation.h"
#include "linux/system/GioMounts.h"
#include "linux/system/PosixClock.h"
#include "linux/system/PosixFiles.h"

// Like the Windows program, every start is a program of its own: no second start hands its
// window to a first.
int main(int argc, char* argv[]) {
    using namespace kelvane;
    // The user's language, before any text is shown; GTK would set the locale the same way a
    // little later.
    std::setlocale(LC_ALL, "");
    const posix::GettextTranslation translation(
        "kelvane", posix::LocaleFolder(KELVANE_LOCALE_FROM_PROGRAM, KELVANE_INSTALLED_LOCALE));
    UseTranslation(&translation);

    auto application = Gtk::Application::create(kApplicationId, Gio::Application::Flags::NON_UNIQUE);
    // Every window's icon. GTK has put the program's own icons, built in as a resource, into the
    // icon theme by now, so the icon shows whether the program is installed or not.
    application->signal_startup().connect([] { Gtk::Window::set_default_icon_name(kApplicationId); });

    posix::PosixClock clock;
    CivilCalendar calendar;
    posix::PosixFiles files;
    gio::GioMounts mounts;
    // What the system asks before it mounts a card for the user (a password, say) comes up over
    // the window, as in a file manager.
    mounts.SetQuestions([&application] {
        Gtk::Window* window = application->get_active_window();
        return Glib::wrap(gtk_mount_operation_new(window ? window->gobj() : nullptr));
    });
    MountDrives drives(mounts);
    const WorkflowServices services{clock, calendar, drives, files};
    return application->make_window_and_run<gtk::KelvaneWindow>(argc, argv, services, mounts.SignalChanged());
}
