#pragma once

#include <windows.h>

#include "windows/framework/Font.h"

namespace kelvane::win32 {

// Puts the dialog's template texts in the chosen language, in a face with its glyphs. A text
// the language lacks stays as the template has it; the seconds line is the presenter's, by its
// plural forms. Returns the font given to the dialog and
// its controls where the template's face lacks the glyphs: it must outlive the window.
[[nodiscard]] UniqueFont ApplyLanguage(HWND dialog);

}  // namespace kelvane::win32
