#include <gtkmm/application.h>

#include "clockfile/CivilCalendar.h"
#include "drives/MountDrives.h"
#include "linux/KelvaneWindow.h"
#include "platform/linux/GioMounts.h"
#include "platform/linux/PosixClock.h"
#include "platform/linux/PosixFiles.h"

// Like the Windows program, every start is a program of its own: no second start hands its
// window to a first.
int main(int argc, char* argv[]) {
    using namespace kelvane;
    auto application = Gtk::Application::create("org.kelvane.Kelvane", Gio::Application::Flags::NON_UNIQUE);

    posix::PosixClock clock;
    CivilCalendar calendar;
    posix::PosixFiles files;
    gio::GioMounts mounts;
    MountDrives drives(mounts);
    const WorkflowServices services{clock, calendar, drives, files};
    return application->make_window_and_run<gtk::KelvaneWindow>(argc, argv, services, mounts.SignalChanged());
}
