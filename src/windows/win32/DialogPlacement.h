#pragma once

#include <windows.h>

namespace kelvane::win32 {

// The size of the window's frame.
SIZE WindowSize(HWND window);

// A template without a position of its own opens over its owner (null for none), or in the
// middle of the work area of its monitor, and never beyond that work area, in the given size.
void CentreOnOwnerOrWorkArea(HWND dialog, HWND owner, SIZE size);

}  // namespace kelvane::win32
