#include "windows/app/KelvaneApp.h"

#include <commctrl.h>

#include "windows/dialog/KelvaneDlg.h"
#include "windows/drives/LetterDrives.h"
#include "windows/messagemap/MainDialogWindow.h"
#include "core/texts/Catalogue.h"
#include "windows/win32/LinkControl.h"
#include "windows/win32/SystemCalendar.h"
#include "windows/win32/SystemClock.h"
#include "windows/win32/SystemDrives.h"
#include "windows/win32/SystemFiles.h"
#include "windows/win32/SystemFonts.h"
#include "windows/win32/SystemMessageBox.h"
#include "windows/win32/SystemResources.h"
#include "windows/win32/UserLanguage.h"

namespace kelvane {

CKelvaneApp theApp;

CKelvaneApp::CKelvaneApp() { m_dwRestartManagerSupportFlags = kRestartSupport; }

// Runs the main dialog to its end; FALSE ends the program instead of entering a message loop.
BOOL CKelvaneApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Without its link class the About box cannot open; the main dialog works all the same.
    if (!win32::RegisterLinkControl(Instance())) {
        ::MessageBoxW(nullptr, TextOf(TextId::AboutUnavailable).c_str(), Title().c_str(),
                      MB_OK | MB_ICONEXCLAMATION | win32::MessageBoxReading());
    }

    win32::SystemClock clock;
    win32::SystemCalendar calendar;
    win32::SystemDrives systemDrives;
    LetterDrives drives(systemDrives);
    win32::SystemFiles files;
    win32::SystemMessageBox messages(Title());
    win32::SystemFonts fonts;
    win32::SystemResources resources(Instance());
    const DialogServices services{clock, calendar, drives, files, messages, fonts, resources};

    CKelvaneDlg dialog(services);
    win32::MainDialogWindow window(Instance(), dialog, messages);
    window.Run(nullptr);
    return FALSE;
}

}  // namespace kelvane
