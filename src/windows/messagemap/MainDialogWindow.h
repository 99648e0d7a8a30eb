#pragma once

#include "windows/dialog/KelvaneDlg.h"
#include "windows/win32/ModalDialog.h"
#include "windows/win32/SystemMessageBox.h"

namespace kelvane::win32 {

// The main dialog's window: its message map forwards to the handlers of CKelvaneDlg.
class MainDialogWindow final : public ModalDialog {
public:
    MainDialogWindow(HINSTANCE instance, CKelvaneDlg& dialog, SystemMessageBox& messages)
        : ModalDialog(instance, dialog, messages), m_dialog(dialog) {}

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnCreated() override;

private:
    bool OnNotify(const NMHDR& header, LRESULT& result);
    bool OnCommand(WORD id, WORD code);

    CKelvaneDlg& m_dialog;
};

}  // namespace kelvane::win32
