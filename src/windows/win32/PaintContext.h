/*
 * Ties a paint device context to a scope: it is valid from construction until the destructor ends
 * the painting, so nothing may keep Dc() longer.
 */
#pragma once

#include <windows.h>

namespace kelvane::win32 {

// BeginPaint/EndPaint for one WM_PAINT.
class PaintContext {
public:
    explicit PaintContext(HWND window) : m_window(window) { m_dc = ::BeginPaint(window, &m_paint); }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;
    ~PaintContext() { ::EndPaint(m_window, &m_paint); }
    HDC Dc() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

}  // namespace kelvane::win32
