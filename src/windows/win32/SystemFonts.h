#pragma once

#include <windows.h>

#include "windows/framework/Font.h"

namespace kelvane::win32 {

// The fonts of the system: the one place where the program's fonts are made and released.
class SystemFonts final : public FontFactory {
public:
    std::optional<LogicalFont> Describe(FontHandle font) const override;
    FontHandle Create(const LogicalFont& description) override;
    void Release(FontHandle font) override;

    // A font from the system's own description, for the window layer's fonts.
    UniqueFont Make(const LOGFONTW& description);
};

// The process's one instance, for the window layer's own fonts and for the dialogs'. Made
// before any code runs: it holds nothing.
inline constinit SystemFonts g_processFonts;
inline SystemFonts& ProcessFonts() { return g_processFonts; }

}  // namespace kelvane::win32
