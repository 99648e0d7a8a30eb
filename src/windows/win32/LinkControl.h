#pragma once

#include <windows.h>

namespace kelvane::win32 {

// Message by which dialog initialisation data configures a link control: wParam is the data's
// length, lParam the data.
inline constexpr UINT kLinkInitialiseMessage = 0x037C;

// Registers the "MfcLink" window class that dialog templates use for hyperlinks: the caption
// drawn as a link, opened with the shell when activated (by click, Space or Enter) when an
// address is configured, and shown as visited afterwards. True also when it was registered
// before.
[[nodiscard]] bool RegisterLinkControl(HINSTANCE instance);

}  // namespace kelvane::win32
