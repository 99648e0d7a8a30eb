#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "windows/framework/Font.h"

namespace kelvane::win32 {

// The dialog's template as the dialog is to be made: its texts in the chosen language and its
// font in a face with the language's glyphs (setting each control's text or font once it is
// there costs a round of messages apiece), mirrored where the language runs right to left, and
// for a dialog without an owner centred on the work area by the system, where it then stays
// (under Wine moving a window costs round trips to the window system). Nothing where the
// template is not of the extended form.
std::vector<std::uint8_t> DialogTemplate(HINSTANCE instance, int templateId, bool owned);

// Puts the dialog's template texts in the chosen language, in a face with its glyphs, where the
// dialog was not made from its translated template. A text the language lacks stays as the
// template has it; the seconds line is the presenter's, by its plural forms. Returns the font
// given to the dialog and its controls where the template's face lacks the glyphs: it must
// outlive the window.
[[nodiscard]] UniqueFont ApplyLanguage(HWND dialog, bool textsTranslated);

}  // namespace kelvane::win32
