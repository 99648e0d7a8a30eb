#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <type_traits>

#include "windows/framework/DialogEx.h"
#include "windows/framework/ControlMember.h"
#include "windows/framework/DialogPort.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

// Runs a dialog modally from its template and is its window: it hands the dialog its controls,
// timers and system menu, and routes messages to the handlers of a subclass's message map.
// "OK" and every cancel command end the run unless the message map takes them.
class ModalDialog : public DialogPort, private SystemMenuPort, private DataExchange {
public:
    ModalDialog(HINSTANCE instance, CDialogEx& dialog);
    ~ModalDialog() override;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Returns the code the dialog ended with: -1 when it could not be created, -2 when a handler
    // failed and ended it; the user is told either way, once.
    INT_PTR Run(HWND owner);

    std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void KillTimer(std::uint32_t id) override;
    Rect ScreenToClient(const Rect& screen) const override;
    void Default() override;
    SystemMenuPort* GetSystemMenu() override;
    void SetIcon(IconHandle icon, bool big) override;
    bool IsIconic() const override;
    Rect ClientRect() const override;
    Size IconSize() const override;
    void PaintIcon(IconHandle icon, Point at) override;
    int VerticalScrollBarWidth() const override;
    void DoModal(CDialogEx& dialog) override;

protected:
    // A subclass's message map. Returns true when it handled the message; `result` is what the
    // message returns to its sender.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window exists; the dialog's own initialisation follows.
    virtual void OnCreated() {}

    HWND Hwnd() const { return m_window; }
    HINSTANCE Instance() const { return m_instance; }

private:
    INT_PTR RunMirrored(HWND owner);
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL InitDialog();
    void ApplyInitialisationData();
    void ApplyLanguage();
    void FitControlsToTexts();
    void CentreOnOwnerOrWorkArea();

    void AppendSeparator() override;
    void AppendItem(std::uint32_t command, const std::wstring& text) override;
    WindowPort& Control(int id) override;
    ListPort& ListControl(int id) override;

    HINSTANCE m_instance;
    CDialogEx& m_dialog;
    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    bool* m_passToDefault = nullptr;  // set while a message is being handled
    std::map<int, std::unique_ptr<WindowControl>> m_controls;
    // The chosen language's face, where the template's lacks its glyphs; deleted after the window.
    struct FontDeleter {
        void operator()(HFONT font) const { ::DeleteObject(font); }
    };
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> m_languageFont;
};

}  // namespace kelvane::win32
