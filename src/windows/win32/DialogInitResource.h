#pragma once

#include <windows.h>

namespace kelvane::win32 {

// Configures the controls of the dialog made from template `templateId` that its template's
// initialisation data configures (data rather than code, such as the link's address).
void ApplyInitialisationData(HINSTANCE instance, int templateId, HWND dialog);

}  // namespace kelvane::win32
