#include <clocale>
#include <cstdio>

#include <gtkmm/application.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "KelvaneAppId.h"
#include "KelvaneLanguages.h"
#include "KelvaneVersion.h"
#include "core/clockfile/CivilCalendar.h"
#include "core/texts/Catalogue.h"
#include "linux/drives/MountDrives.h"
#include "linux/window/DesktopStyle.h"
#include "linux/window/KelvaneWindow.h"
#include "linux/system/EventSounds.h"
#include "linux/system/GettextLanguage.h"
#include "linux/system/GettextTranslation.h"
#include "linux/system/GioMounts.h"
#include "linux/system/GlibUtf8.h"
#include "linux/system/PosixClock.h"
#include "linux/system/PosixFiles.h"
#include "linux/system/ProgramFolder.h"

// Every start is a program of its own: no second start hands its window to a first, whose
// countdown it would otherwise disturb.
int main(int argc, char* argv[]) {
    using namespace kelvane;
    // The user's language, before any text is shown; GTK would set the locale the same way a
    // little later.
    std::setlocale(LC_ALL, "");
    // gettext finds a catalogue by the name of the user's language alone (zh_HK finds no zh_TW,
    // nn_NO no nb): it is given the nearest one, as the Windows program chooses it.
    posix::UseNearestLanguage(kShippedLanguages);
    const posix::GettextTranslation translation(
        "kelvane", posix::LocaleFolder(KELVANE_LOCALE_FROM_PROGRAM, KELVANE_INSTALLED_LOCALE));
    UseTranslation(&translation);

    // Made through GTK's own constructor: gtkmm's opens the display at once, and --help and
    // --version answer without one. GTK opens it at the application's start-up.
    Gtk::init_gtkmm_internals();
    auto application = Glib::wrap(gtk_application_new(kApplicationId, G_APPLICATION_NON_UNIQUE));
    // --help comes with GApplication's option parsing, which also ends the program with status 1
    // on an unknown option or an argument. --version is answered here.
    application->set_option_context_summary(glib::ToUtf8(TextOf(TextId::CommandLineSummary)));
    application->add_main_option_entry(Gio::Application::OptionType::BOOL, "version", 'V',
                                       glib::ToUtf8(TextOf(TextId::VersionOption)));
    // The program opens no files: an argument is refused rather than ignored.
    application->add_main_option_entry(Gio::Application::OptionType::FILENAME_VECTOR, G_OPTION_REMAINING);
    application->signal_handle_local_options().connect(
        [](const Glib::RefPtr<Glib::VariantDict>& options) {
            if (options->contains(G_OPTION_REMAINING)) {
                const std::string text = glib::ToUtf8(TextOf(TextId::UnexpectedArgument));
                std::fprintf(stderr, "kelvane: %s\n", text.c_str());
                return 1;
            }
            if (options->contains("version")) {
                std::printf("kelvane %s\n", KELVANE_VERSION_TEXT);
                return 0;
            }
            return -1;
        },
        false);
    // The desktop's style is followed from the start, before the first window is made.
    application->signal_startup().connect([] { gtk::FollowDesktopStyle(); });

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
    gsound::EventSounds sounds(posix::DataFolder(KELVANE_SOUNDS_FROM_PROGRAM, KELVANE_INSTALLED_SOUNDS));
    return application->make_window_and_run<gtk::KelvaneWindow>(argc, argv, services, mounts.SignalChanged(),
                                                                sounds);
}
