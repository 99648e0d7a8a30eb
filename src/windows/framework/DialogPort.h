#pragma once

#include <cstdint>
#include <string>

#include "windows/framework/Geometry.h"
#include "windows/framework/Handles.h"

namespace kelvane {

class CDialogEx;  // framework/DialogEx.h, which includes this file

// The window menu of a dialog.
class SystemMenuPort {
public:
    virtual ~SystemMenuPort() = default;
    virtual void AppendSeparator() = 0;
    virtual void AppendItem(std::uint32_t command, const std::wstring& text) = 0;
};

// The dialog window itself, as its handlers use it.
class DialogPort {
public:
    virtual ~DialogPort() = default;

    // Periodic tick delivered to the dialog's OnTimer; returns 0 when no timer could be started.
    virtual std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) = 0;
    // After it returns, no further tick of that timer reaches the dialog.
    virtual void KillTimer(std::uint32_t id) = 0;
    virtual Rect ScreenToClient(const Rect& screen) const = 0;
    // Null when the window has no system menu.
    virtual SystemMenuPort* GetSystemMenu() = 0;
    virtual void SetIcon(IconHandle icon, bool big) = 0;
    virtual int VerticalScrollBarWidth() const = 0;
    virtual bool IsIconic() const = 0;
    virtual Rect ClientRect() const = 0;
    // The size of a large icon, as a minimised window draws it.
    virtual Size IconSize() const = 0;
    // Paints the minimised window: its icon background, then `icon` at `at` in client coordinates.
    virtual void PaintIcon(IconHandle icon, Point at) = 0;
    // Paints the window and its controls now, ahead of the messages waiting.
    virtual void PaintNow() = 0;
    // Runs `dialog` modally, owned by this window; returns when it has closed.
    virtual void DoModal(CDialogEx& dialog) = 0;
    // The active window of the program, which the keyboard's input reaches.
    virtual bool IsActive() const = 0;
    // One of its controls has the keyboard focus.
    virtual bool FocusOnControl() const = 0;
};

}  // namespace kelvane
