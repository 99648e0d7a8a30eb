#pragma once

#include <windows.h>

namespace kelvane::win32 {

// Every control's text whole: controls grow where their text needs it. Returns the window size
// the dialog needs with them, which it leaves to the dialog's placement to give it with its place
// in one move (each move of a top-level window costs a round trip to the window system).
SIZE FitControlsToTexts(HWND dialog);

}  // namespace kelvane::win32
