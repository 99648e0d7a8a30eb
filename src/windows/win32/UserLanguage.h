#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "windows/framework/Font.h"

namespace kelvane::win32 {

// Chooses, once at start, the language of every text: the first of the user's preferred UI
// languages that the program carries, else English. In a right-to-left language every window
// made afterwards is mirrored.
void UseUserLanguage();

// The message-box flags of the chosen language's reading order: right to left, aligned right,
// where it runs that way; none otherwise.
UINT MessageBoxReading();

// The chosen language's code ("de", "ja"); empty for English.
std::string_view UserLanguageCode();

// The installed face with the chosen language's glyphs, for languages the template's face may
// lack them for; empty where the template's font serves. Looked for once.
const std::wstring& LanguageFace();

// A font like `templateFont` in that face; empty where the template's font serves.
UniqueFont CreateLanguageFont(FontHandle templateFont);

}  // namespace kelvane::win32
