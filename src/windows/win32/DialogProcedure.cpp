#include <exception>
#include <string>

#include "windows/framework/FailureText.h"
#include "windows/win32/ModalDialog.h"

namespace kelvane::win32 {

// No C++ exception may unwind through the system's code: the user is told, and the dialog ends.
INT_PTR CALLBACK ModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        // The dialog is there: it was found before any handler could run.
        auto* self = reinterpret_cast<ModalDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
        if (self) self->m_messages.ShowFailure(DescribeFailure(std::current_exception()));
    }
    ::EndDialog(window, kDialogEndedByFailure);
    return TRUE;
}

INT_PTR ModalDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ModalDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->m_window = window;
        return self->InitDialog();
    }
    auto* self = reinterpret_cast<ModalDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    if (message == kWindowShownMessage) {
        self->m_dialog.WindowShown();
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        // The control wrappers stay until the run ends: the dialog's members still point at them.
        self->m_dialog.WindowDestroyed();
        self->m_window = nullptr;
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        return FALSE;
    }
    return self->Dispatch(message, wParam, lParam);
}

INT_PTR ModalDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnMessage(message, wParam, lParam, result)) {
        const bool ends = message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
                          (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL);
        if (ends) ::EndDialog(m_window, LOWORD(wParam));
        return ends ? TRUE : FALSE;
    }
    switch (message) {
        // These return their result directly instead of through DWLP_MSGRESULT.
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORDLG:
            return static_cast<INT_PTR>(result);
        default:
            ::SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
            return TRUE;
    }
}

bool ModalDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

}  // namespace kelvane::win32
