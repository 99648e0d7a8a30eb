#pragma once

#include <windows.h>

namespace kelvane::win32 {

// A template without a position of its own opens over its owner (null for none), or in the
// middle of the work area of its monitor, and never beyond that work area.
void CentreOnOwnerOrWorkArea(HWND dialog, HWND owner);

}  // namespace kelvane::win32
