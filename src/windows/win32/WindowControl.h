/*
 * Implements WindowPort over a Win32 child window, keeping only its handle, so text, font and
 * position are read afresh from the window.
 */
#pragma once

#include <windows.h>

#include "windows/framework/ControlPorts.h"

namespace kelvane::win32 {

// A child control of a dialog, by its window handle (owned by the dialog window).
class WindowControl : public virtual WindowPort {
public:
    explicit WindowControl(HWND window) : m_window(window) {}

    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;
    void Enable(bool enable) override;
    void Show(bool show) override;
    FontHandle Font() const override;
    void SetFont(FontHandle font) override;
    Rect ScreenRect() const override;
    Rect ClientRect() const override;
    // Takes the parent's client coordinates, so a ScreenRect result must be mapped before it is
    // passed here.
    void MoveTo(const Rect& rect) override;
    void SetAccessibleName(const std::wstring& name) override;
    void SetAccessibleDescription(const std::wstring& description) override;
    // Sets the text before raising the event, so a listener reads the new one.
    void SetLiveText(const std::wstring& text, bool assertive) override;
    bool HasFocus() const override;
    bool CanTakeFocus() const override;
    void Focus() override;

protected:
    HWND Hwnd() const { return m_window; }

private:
    HWND m_window;
};

// The buffer has room for the terminator, then shrinks to the count copied: empty on failure.
std::wstring WindowText(HWND window);

}  // namespace kelvane::win32
