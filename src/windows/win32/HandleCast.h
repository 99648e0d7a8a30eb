/*
 * Converts font and icon handles to and from the framework's types by carrying the same value
 * through uintptr_t; nothing is duplicated, so ownership stays where it was.
 */
#pragma once

#include <windows.h>

#include <cstdint>

#include "windows/framework/Handles.h"

namespace kelvane::win32 {

inline HFONT ToHfont(FontHandle font) { return reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(font)); }
inline FontHandle FromHfont(HFONT font) { return FontHandle{reinterpret_cast<std::uintptr_t>(font)}; }
inline HICON ToHicon(IconHandle icon) { return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(icon)); }
inline IconHandle FromHicon(HICON icon) { return IconHandle{reinterpret_cast<std::uintptr_t>(icon)}; }

}  // namespace kelvane::win32
