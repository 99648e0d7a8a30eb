#pragma once

#include "windows/win32/WinApp.h"

namespace kelvane {

// Kelvane's application object: it runs the main dialog and ends the program when it closes.
class CKelvaneApp final : public win32::CWinApp {
public:
    CKelvaneApp();

protected:
    BOOL InitInstance() override;
};

extern CKelvaneApp theApp;

}  // namespace kelvane
