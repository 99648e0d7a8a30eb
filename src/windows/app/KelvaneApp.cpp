/*
 * Runs the Windows program: the system services are built on the stack of RunInstance, bundled for
 * the dialog, and the dialog is run by its window, whose result is returned.
 */
#include "windows/app/KelvaneApp.h"

#include <commctrl.h>

#include "windows/dialog/KelvaneDlg.h"
#include "windows/drives/LetterDrives.h"
#include "windows/messagemap/MainDialogWindow.h"
#include "windows/win32/SystemCalendar.h"
#include "windows/win32/SystemClock.h"
#include "windows/win32/SystemDrives.h"
#include "windows/win32/SystemFiles.h"
#include "windows/win32/SystemFonts.h"
#include "windows/win32/SystemMessageBox.h"
#include "windows/win32/SystemResources.h"
#include "windows/win32/SystemSounds.h"
#include "windows/win32/UserLanguage.h"

namespace kelvane {

CKelvaneApp theApp;

CKelvaneApp::CKelvaneApp() { m_dwRestartManagerSupportFlags = kRestartSupport; }

int CKelvaneApp::RunInstance() {
    // Registers the common control classes before the dialog's window, which may hold such
    // controls, is run.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    win32::SystemMessageBox messages(Title());

    // Locals go in reverse order, so the services outlive the dialog and window built from them;
    // systemDrives comes before drives for the same reason.
    win32::SystemClock clock;
    win32::SystemCalendar calendar;
    win32::SystemDrives systemDrives;
    LetterDrives drives(systemDrives);
    win32::SystemFiles files;
    win32::SystemResources resources(Instance());
    win32::SystemSounds sounds(Instance());
    const DialogServices services{clock, calendar, drives, files, messages, win32::ProcessFonts(), resources,
                                  sounds};

    CKelvaneDlg dialog(services);
    win32::MainDialogWindow window(Instance(), dialog, messages);
    return static_cast<int>(window.Run(nullptr));
}

}  // namespace kelvane
