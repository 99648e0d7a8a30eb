#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kelvane::win32 {

// A control's accessible object for MSAA and UI Automation: the system's standard one, with the
// name and description we give it and, where the system's does not know the control's kind (as
// Wine's does not know statics, buttons and list views), its role and a list view's rows. The
// system's annotation service would do the naming alone, but Wine 8 leaves it unimplemented;
// answering WM_GETOBJECT works under both.
//
// It belongs to its window: made by Attach, gone when the window is destroyed. The window's user
// data is its.
class AccessibleControl {
public:
    // The window's, made at the first call; null when the window cannot take it.
    static AccessibleControl* Attach(HWND window);
    // The window's if it has one: the objects handed out ask at each question, since a client
    // may keep one after the window is gone.
    static const AccessibleControl* Of(HWND window);

    // Null: the control's own text, as the system says it.
    const wchar_t* Name() const { return m_named ? m_name.c_str() : nullptr; }
    // Empty: none.
    const std::wstring& Description() const { return m_description; }

    void SetName(const std::wstring& name);
    void SetDescription(const std::wstring& description);
    // The control's text has changed and is to be read out without the focus moving.
    void RaiseLiveRegionChanged(bool assertive);
    // The control keeps its text without painting it.
    void KeepTextOnly() { m_textOnly = true; }

private:
    explicit AccessibleControl(HWND window) : m_window(window) {}
    static AccessibleControl* Find(HWND window);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AnswerObject(WPARAM wParam);
    void RegisterLiveSetting();

    HWND m_window;
    WNDPROC m_previous = nullptr;
    bool m_textOnly = false;
    std::wstring m_name;
    bool m_named = false;
    std::wstring m_description;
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
