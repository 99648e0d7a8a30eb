#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "windows/framework/Font.h"

namespace kelvane::win32 {

// The dialog's template with its texts in the chosen language and its font in a face with the
// language's glyphs, for the dialog to be made with them (setting each control's text or font
// once it is there costs a round of messages apiece), and mirrored where the language runs
// right to left. Nothing where no language is chosen (the
// template's English stands) or the template is not of the extended form.
std::vector<std::uint8_t> TranslatedTemplate(HINSTANCE instance, int templateId);

// Puts the dialog's template texts in the chosen language, in a face with its glyphs, where the
// dialog was not made from its translated template. A text the language lacks stays as the
// template has it; the seconds line is the presenter's, by its plural forms. Returns the font
// given to the dialog and its controls where the template's face lacks the glyphs: it must
// outlive the window.
[[nodiscard]] UniqueFont ApplyLanguage(HWND dialog, bool textsTranslated);

}  // namespace kelvane::win32
