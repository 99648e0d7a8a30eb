#pragma once

// The texts of the main window and the About window: those of the Windows program's dialog
// templates, written from its resource script at build time.
#include "KelvaneTexts.h"

namespace kelvane {

// The names a screen reader says for the countdown box and the menu button, which have no
// text of their own; the title of every message box, as Windows captions the program's.
inline constexpr wchar_t kCountdownName[] = L"Countdown";
inline constexpr wchar_t kMenuName[] = L"Menu";
inline constexpr wchar_t kMessageTitle[] = L"kelvane";

}  // namespace kelvane
