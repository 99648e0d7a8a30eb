#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "windows/framework/ControlMember.h"
#include "windows/framework/DialogEx.h"
#include "windows/framework/DialogPort.h"
#include "windows/framework/Font.h"
#include "windows/win32/DialogTextFit.h"
#include "windows/win32/SystemMessageBox.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

// What a run returns that did not end by a command of the dialog's: the window could not be
// created, or a handler failed and ended it. The user has been told either way, once.
inline constexpr INT_PTR kDialogNotOpened = -1;
inline constexpr INT_PTR kDialogEndedByFailure = -2;

// Runs a dialog modally from its template and is its window: it hands the dialog its controls,
// timers and system menu, and routes messages to the handlers of a subclass's message map.
// "OK" and every cancel command end the run unless the message map takes them. Failures reach
// the user through `messages`.
class ModalDialog : public DialogPort, private SystemMenuPort, private DataExchange {
public:
    ModalDialog(HINSTANCE instance, CDialogEx& dialog, SystemMessageBox& messages);
    ~ModalDialog() override;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Returns the code the dialog ended with (the command's id: IDCANCEL for a cancel), or
    // kDialogNotOpened, or kDialogEndedByFailure.
    INT_PTR Run(HWND owner);

    std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void KillTimer(std::uint32_t id) override;
    Rect ScreenToClient(const Rect& screen) const override;
    SystemMenuPort* GetSystemMenu() override;
    void SetIcon(IconHandle icon, bool big) override;
    bool IsIconic() const override;
    Rect ClientRect() const override;
    Size IconSize() const override;
    void PaintIcon(IconHandle icon, Point at) override;
    int VerticalScrollBarWidth() const override;
    void PaintNow() override;
    void DoModal(CDialogEx& dialog) override;
    bool IsActive() const override;
    bool FocusOnControl() const override;

protected:
    // A subclass's message map. Returns true when it handled the message, false to leave it to
    // the default processing; `result` is what a handled message returns to its sender.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window exists; the dialog's own initialisation follows.
    virtual void OnCreated() {}

    HWND Hwnd() const { return m_window; }
    HINSTANCE Instance() const { return m_instance; }
    SystemMessageBox& Messages() const { return m_messages; }

private:
    // Posted at the end of the initialisation: it arrives once the window shows.
    static constexpr UINT kWindowShownMessage = WM_APP + 1;

    // The window procedure (DialogProcedure.cpp)
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL InitDialog();

    void AppendSeparator() override;
    void AppendItem(std::uint32_t command, const std::wstring& text) override;
    WindowPort& Control(int id) override;
    ListPort& ListControl(int id) override;
    HWND Child(int id) const;

    HINSTANCE m_instance;
    CDialogEx& m_dialog;
    SystemMessageBox& m_messages;
    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    // Made from its template with the texts already in the chosen language.
    bool m_textsTranslated = false;
    TemplateFit m_templateFit;
    // The controls as the template made them, listed once: under Wine each step from one window
    // to the next is a round trip to the window server.
    std::vector<HWND> m_children;
    std::map<int, std::unique_ptr<WindowControl>> m_controls;
    // The chosen language's face, where the template's lacks its glyphs; released after the window.
    UniqueFont m_languageFont;
};

}  // namespace kelvane::win32
