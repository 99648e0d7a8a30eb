// How many GDI and USER objects the calling process holds, as GetGuiResources reports them
// on Windows. Wine 8 answers GetGuiResources with ERROR_CALL_NOT_IMPLEMENTED; there the
// counts come from the process's own tables instead.
#pragma once

#include <windows.h>

namespace e2e {

struct GuiObjects {
    DWORD gdi = 0;
    DWORD user = 0;
    // "GetGuiResources", or "handle tables" where the system does not implement it.
    const char* source = "";
};

GuiObjects CountGuiObjects();

}  // namespace e2e
