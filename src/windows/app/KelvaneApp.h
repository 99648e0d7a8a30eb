#pragma once

#include "windows/win32/WinApp.h"

namespace kelvane {

// Kelvane's application object: it runs the main dialog and ends the program when it closes,
// with the code the dialog ended with as the exit status: IDCANCEL (2) for Exit, Escape or the
// close box, and a status of its own for a window that could not open (-1) or had to close on
// a failure (-2).
class CKelvaneApp final : public win32::CWinApp {
public:
    CKelvaneApp();

protected:
    int RunInstance() override;
};

extern CKelvaneApp theApp;

}  // namespace kelvane
