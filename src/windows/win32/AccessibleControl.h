#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace kelvane::win32 {

// What our accessible object says of a control in place of the system's standard object.
struct AccessibleTexts {
    std::optional<std::wstring> name;  // none: the control's own text, as the system says it
    std::wstring description;          // empty: none
};

// A control's accessible object for MSAA and UI Automation: the system's standard one, with the
// name and description we give it and, where the system's does not know the control's kind (as
// Wine's does not know statics, buttons and list views), its role and a list view's rows. The
// system's annotation service would do the naming alone, but Wine 8 leaves it unimplemented;
// answering WM_GETOBJECT works under both.
//
// It belongs to its window: made by Attach, gone when the window is destroyed.
class AccessibleControl {
public:
    static AccessibleControl& Attach(HWND window);

    void SetName(const std::wstring& name);
    void SetDescription(const std::wstring& description);
    // The control's text has changed and is to be read out without the focus moving.
    void RaiseLiveRegionChanged(bool assertive);

private:
    explicit AccessibleControl(HWND window) : m_window(window), m_texts(std::make_shared<AccessibleTexts>()) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    LRESULT AnswerObject(WPARAM wParam);
    void RegisterLiveSetting();

    HWND m_window;
    // Shared with the objects handed out, which a client may keep after the window is gone.
    std::shared_ptr<AccessibleTexts> m_texts;
    std::optional<bool> m_liveAssertive;  // set once the control is a live region
    std::optional<bool> m_liveRegistered;
};

// Makes the dialog's line for what assistive technology is told as the workflow goes on (see
// WindowPort::SetLiveText). Screen readers read a live region's text when told it changed, and
// skip a hidden window as absent, so the line is shown but of no size: the eyes have it all in
// the dialog's own lines already. One line for every announcement, rather than the step lines
// themselves, lets an announcement say a step line's text and the seconds together, and leaves
// the lines' names as their texts.
HWND CreateLiveRegionLine(HWND dialog, int id);

}  // namespace kelvane::win32
