#pragma once

#include <windows.h>

namespace kelvane::win32 {

// Every control's text whole: controls grow where their text needs it, and the dialog with them.
void FitControlsToTexts(HWND dialog);

}  // namespace kelvane::win32
